/*
 * Checks how anchors, pivot, offsets, scale and parent combine into a rectangle's place on screen.
 * Most tests set these values on a rectangle under the fixture's 1920x1080 canvas and compare its
 * world corners, which are in screen pixels with the origin at the bottom left. The others go the
 * opposite way, from a transform position or a screen point back to local values, or load the same
 * values from content.
 */
#include "tests/engine/ui/UiFixture.h"

using namespace engine;
using ui_test::UiTest;

namespace {

class RectTransformTest : public UiTest {};

TEST_F(RectTransformTest, RootCanvasCoversTheScreenInPixels) {
    struct Case {
        int w, h;
        // Screen width over the reference width of 1920, for example 960 / 1920 = 0.5.
        float scale;
    } cases[] = {{1920, 1080, 1.f}, {960, 540, 0.5f}, {3840, 2160, 2.f}};
    for (auto& c : cases) {
        eng().SetScreen(c.w, c.h, 160.f);
        // Applies the new screen size at once, without running a frame.
        canvas_->Refresh();
        auto* rt = canvas_->rectTransform();
        EXPECT_FLOAT_EQ(canvas_->scaleFactor(), c.scale) << c.w;
        // The canvas keeps its 1920 units at any of these sizes; the scale factor turns them into
        // pixels, so only the world corners follow the screen.
        EXPECT_NEAR(rt->rect().width, 1920.f, 1e-3f) << c.w;
        Vector3 corners[4];
        rt->GetWorldCorners(corners);
        EXPECT_NEAR(corners[0].x, 0.f, 1e-3f);
        EXPECT_NEAR(corners[2].x, static_cast<float>(c.w), 1e-2f);
        EXPECT_NEAR(corners[2].y, static_cast<float>(c.h), 1e-2f);
    }
}

TEST_F(RectTransformTest, AnchorsPivotAndOffsetsPlaceTheRectangle) {
    struct Case {
        const char* what;
        Vector2 aMin, aMax, pivot, pos, size;
        Vector2 expectMin, expectMax;  // world corners on a 1920x1080 screen
    } cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {910, 515}, {1010, 565}},
        {"bottom left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {10, 20}, {110, 70}},
        {"top right pivot", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50}, {1810, 1020}, {1910, 1070}},
        {"stretched with insets", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -20}, {20, 10}, {1900, 1070}},
    };
    for (auto& c : cases) {
        auto* rt = MakeRect(root(), c.what, c.pos, c.size);
        rt->SetAnchorMin(c.aMin);
        rt->SetAnchorMax(c.aMax);
        rt->SetPivot(c.pivot);
        // Set again last, so the position holds under the final anchors and pivot.
        rt->SetAnchoredPosition(c.pos);
        Vector3 w[4];
        rt->GetWorldCorners(w);
        EXPECT_NEAR(w[0].x, c.expectMin.x, 1e-2f) << c.what;
        EXPECT_NEAR(w[0].y, c.expectMin.y, 1e-2f) << c.what;
        EXPECT_NEAR(w[2].x, c.expectMax.x, 1e-2f) << c.what;
        EXPECT_NEAR(w[2].y, c.expectMax.y, 1e-2f) << c.what;
    }
}

TEST_F(RectTransformTest, OffsetsSetOneEdgeAndLeaveTheOther) {
    auto* rt = MakeRect(root(), "Panel", {0, 0}, {0, 0});
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({1, 1});
    // The left edge moves in by 960 and the right edge stays, so the width becomes 1920 - 960 =
    // 960.
    rt->SetOffsetMin({960, rt->offsetMin().y});
    // An offset may lie far outside the parent; the lower edge, checked below, must stay at 0.
    rt->SetOffsetMax({0, 6000});
    EXPECT_NEAR(rt->offsetMin().x, 960.f, 1e-3f);
    EXPECT_NEAR(rt->offsetMin().y, 0.f, 1e-3f);
    EXPECT_NEAR(rt->offsetMax().y, 6000.f, 1e-3f);
    EXPECT_NEAR(rt->rect().width, 960.f, 1e-3f);
    rt->SetOffsetMin({0, 0});
    EXPECT_NEAR(rt->rect().width, 1920.f, 1e-3f);
}

TEST_F(RectTransformTest, StretchedTemplateReparentedUnderTheCanvasFollowsItsNewParent) {
    // Made outside any canvas (as an instantiated template is), then attached.
    auto* screen = GameObject::Create("Screen");
    auto* srt = screen->AddComponent<RectTransform>();
    srt->SetAnchorMin({0, 0});
    srt->SetAnchorMax({1, 1});
    srt->SetSizeDelta({0, 0});
    auto* corner = GameObject::Create("Corner")->AddComponent<RectTransform>();
    // False keeps the local values instead of preserving the world position.
    corner->SetParent(srt, false);
    corner->SetAnchorMin({1, 1});
    corner->SetAnchorMax({1, 1});
    corner->SetPivot({1, 1});
    corner->SetSizeDelta({100, 100});
    corner->SetAnchoredPosition({0, 0});
    // The stretched template has no canvas to fill until its copy is placed under the root. The
    // copy's corner must then be worked out from the new parent, ending at 1920, 1080 rather than
    // where the template had it.
    GameObject* copy = GameObject::Instantiate(screen, root());
    Step();
    auto* copied = dynamic_cast<RectTransform*>(copy->transform()->Find("Corner"));
    ASSERT_NE(copied, nullptr);
    Vector3 w[4];
    copied->GetWorldCorners(w);
    EXPECT_NEAR(w[2].x, 1920.f, 1e-2f);
    EXPECT_NEAR(w[2].y, 1080.f, 1e-2f);
    EXPECT_NEAR(copied->anchoredPosition().x, 0.f, 1e-3f);
}

TEST_F(RectTransformTest, MovingThroughThePlainTransformUpdatesTheAnchoredPosition) {
    auto* rt = MakeRect(root(), "Knob", {0, 0}, {50, 50});
    rt->SetLocalPosition({30, -40, 0});
    // The anchor is the parent's centre, which is also its local origin, so both positions are the
    // same.
    EXPECT_EQ(rt->anchoredPosition(), (Vector2{30, -40}));
    rt->SetPosition({100, 100, 0});
    // World 100, 100 measured from the canvas centre at 960, 540 gives -860, -440.
    EXPECT_EQ(rt->anchoredPosition(), (Vector2{100 - 960.f, 100 - 540.f}));
}

TEST_F(RectTransformTest, ScreenPointToLocalPointHonoursScaleAndPivot) {
    auto* rt = MakeRect(root(), "Box", {0, 0}, {200, 100});
    rt->SetLocalScale({2, 2, 1});
    Vector2 local;
    // The point is 100 right of and 50 below the centre in pixels; dividing by the scale of 2
    // gives 50, -25.
    ASSERT_TRUE(RectTransform::ScreenPointToLocalPointInRectangle(rt, {960 + 100, 540 - 50}, local));
    EXPECT_EQ(local, (Vector2{50, -25}));
    // Half the width is 100 units, or 200 pixels after scaling, so 190 is inside and 210 outside.
    EXPECT_TRUE(RectTransform::RectangleContainsScreenPoint(rt, {960 + 190, 540}));
    EXPECT_FALSE(RectTransform::RectangleContainsScreenPoint(rt, {960 + 210, 540}));
}

TEST_F(RectTransformTest, AuthoredInContent) {
    GameObject* go = LoadOne(R"({"objects": [
      {"name": "UI", "components": [{"type": "RectTransform"}, {"type": "CanvasScaler"}, {"type": "Canvas", "sortingOrder": 3}],
       "children": [
         {"name": "Bar", "components": [
            {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
             "anchoredPosition": [0, -10], "sizeDelta": [-20, 80]},
            {"type": "Image", "sprite": "@UI/bar", "imageType": "Filled", "fillAmount": 1.5}]}]}]})");
    ASSERT_NE(go, nullptr);
    auto* bar = dynamic_cast<RectTransform*>(go->transform()->Find("Bar"));
    ASSERT_NE(bar, nullptr);
    Vector3 w[4];
    bar->GetWorldCorners(w);
    // A stretched width of 1920 - 20 = 1900 leaves 10 on the left. The top is 1080 - 10 = 1070 and
    // the bottom 1070 - 80 = 990.
    EXPECT_NEAR(w[1].x, 10.f, 1e-2f);
    EXPECT_NEAR(w[1].y, 1070.f, 1e-2f);
    EXPECT_NEAR(w[0].y, 990.f, 1e-2f);
    EXPECT_EQ(go->GetComponent<Canvas>()->sortingOrder, 3);
}

}  // namespace
