/*
 * These tests pin the edge rules and arithmetic of the rectangle, box, ray, plane and color types
 * against values worked out by hand. Rect leaves out its upper edges, while Bounds includes its
 * faces. The Bounds test grows one box step by step, so its later expectations depend on the
 * earlier calls; the other tests work on values that stay as built.
 */
#include <gtest/gtest.h>

#include "MathTestUtil.h"
#include "engine/math/Math.h"

using namespace engine;
using math_test::Near;

namespace {

TEST(Rect, ContainsLowerEdgesButNotUpperOnes) {
    // The arguments are x, y, width and height, so the area runs from 10 up to 110 and from 20 up
    // to 70.
    Rect r{10.f, 20.f, 100.f, 50.f};
    struct Case { Vector2 p; bool inside; };
    const Case cases[] = {{{10.f, 20.f}, true},  {{50.f, 40.f}, true},   {{110.f, 40.f}, false},
                          {{50.f, 70.f}, false}, {{9.99f, 40.f}, false}, {{109.9f, 69.9f}, true}};
    for (const auto& c : cases) EXPECT_EQ(r.Contains(c.p), c.inside) << c.p;
    EXPECT_EQ(r.center(), Vector2(60.f, 45.f));
    EXPECT_EQ(r.xMax(), 110.f);
    EXPECT_EQ(r.yMax(), 70.f);
    // A negative size still spans the same area.
    Rect flipped{110.f, 70.f, -100.f, -50.f};
    // The x range has ends 110 and 110 - 100 = 10, and xMin takes the smaller.
    EXPECT_EQ(flipped.xMin(), 10.f);
    EXPECT_TRUE(flipped.Contains({50.f, 40.f}));
    EXPECT_EQ(Rect::MinMaxRect(1.f, 2.f, 4.f, 8.f), Rect(1.f, 2.f, 3.f, 6.f));
    EXPECT_TRUE(r.Overlaps(Rect{100.f, 60.f, 20.f, 20.f}));
    // This one only touches at x = 110, an edge that r does not contain. The one before shares 100
    // to 110 by 60 to 70.
    EXPECT_FALSE(r.Overlaps(Rect{110.f, 20.f, 5.f, 5.f}));
}

TEST(Bounds, GrowsToEncapsulateAndTestsOverlap) {
    // The second argument is the half size, so one() gives a box 2 wide. FromCenterSize below
    // takes the full size.
    Bounds b{Vector3::zero(), Vector3::one()};
    EXPECT_EQ(b.size(), Vector3(2.f, 2.f, 2.f));
    EXPECT_TRUE(b.Contains({1.f, -1.f, 0.5f}));
    EXPECT_FALSE(b.Contains({1.01f, 0.f, 0.f}));

    b.Encapsulate(Vector3(3.f, 0.f, 0.f));
    EXPECT_EQ(b.min(), Vector3(-1.f, -1.f, -1.f));
    EXPECT_EQ(b.max(), Vector3(3.f, 1.f, 1.f));
    // The center moves with the growth: x now runs from -1 to 3, with its middle at 1.
    EXPECT_EQ(b.center, Vector3(1.f, 0.f, 0.f));

    // A box of zero width and depth still counts; only its top at y = 5 lies outside b.
    b.Encapsulate(Bounds::FromMinMax({0.f, 0.f, 0.f}, {0.f, 5.f, 0.f}));
    EXPECT_EQ(b.max(), Vector3(3.f, 5.f, 1.f));

    Bounds other = Bounds::FromCenterSize({5.f, 0.f, 0.f}, {4.f, 2.f, 2.f});
    EXPECT_TRUE(b.Intersects(other));  // touching at x == 3
    other.center.x = 5.1f;
    EXPECT_FALSE(b.Intersects(other));
    EXPECT_TRUE(Near(b.ClosestPoint({10.f, 2.f, -4.f}), Vector3(3.f, 2.f, -1.f)));
}

TEST(Ray, KeepsItsDirectionUnitLength) {
    Ray r{{1.f, 0.f, 0.f}, {0.f, 0.f, 5.f}};
    EXPECT_EQ(r.direction, Vector3::forward());
    // With the direction left at length 5 this point would be at z = 10.
    EXPECT_EQ(r.GetPoint(2.f), Vector3(1.f, 0.f, 2.f));
}

TEST(Plane, RaycastReportsDistanceAheadOnly) {
    Plane ground{Vector3::up() * 3.f, Vector3(0.f, 1.f, 0.f)};
    EXPECT_EQ(ground.normal, Vector3::up());
    EXPECT_FLOAT_EQ(ground.GetDistanceToPoint({5.f, 4.f, 2.f}), 3.f);

    struct Case { Ray ray; bool hit; float enter; };
    // The plane lies at y = 1, so a start at y = 11 is 10 above it. The diagonal ray drops 1 for
    // every sqrt(2) travelled. A plane behind the ray gives a negative distance and no hit, and a
    // parallel ray gives 0.
    const Case cases[] = {
        {Ray{{0.f, 11.f, 0.f}, Vector3::down()}, true, 10.f},
        {Ray{{0.f, 11.f, 0.f}, Vector3(0.f, -1.f, 1.f)}, true, 10.f * Mathf::Sqrt(2.f)},
        {Ray{{0.f, 11.f, 0.f}, Vector3::up()}, false, -10.f},
        {Ray{{0.f, 11.f, 0.f}, Vector3::forward()}, false, 0.f},
        {Ray{{0.f, -4.f, 0.f}, Vector3::up()}, true, 5.f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ray.ToString());
        // The odd starting value proves that Raycast writes enter even when it returns false.
        float enter = 123.f;
        EXPECT_EQ(ground.Raycast(c.ray, enter), c.hit);
        EXPECT_NEAR(enter, c.enter, 1e-4f);
    }
}

TEST(Color, LerpClampsAndBytesRound) {
    EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 0.5f), Color(0.5f, 0.5f, 0.5f, 1.f));
    EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 4.f), Color::white());
    EXPECT_EQ(Color::LerpUnclamped(Color::clear(), Color::red(), 2.f), Color(2.f, 0.f, 0.f, 2.f));
    EXPECT_EQ(Color::red() * 0.5f, Color(0.5f, 0.f, 0.f, 0.5f));
    EXPECT_NE(Color::red(), Color::green());

    Color32 bytes = Color(1.5f, 0.5f, -1.f, 0.2f);
    // Channels are clamped before scaling: 1.5 becomes 255 and -1 becomes 0. Then 0.5 * 255 =
    // 127.5 rounds up to 128.
    EXPECT_EQ(bytes, Color32(255, 128, 0, 51));
    Color back = Color32(255, 0, 51, 255);
    EXPECT_EQ(back, Color(1.f, 0.f, 0.2f, 1.f));
}

}  // namespace
