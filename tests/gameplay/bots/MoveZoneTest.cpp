/*
 * Checks random points drawn from a MoveZone, first over the shipped town mesh and then with no
 * mesh served. A test serves the mesh through ServeTown if it needs one, builds a zone from two
 * corner transforms with MakeZone, and then draws points many times, because a single random draw
 * proves little. Further tests cover how a zone finds its corners among its children, the warnings
 * it logs, and the agreement of the shipped bot data with the defaults in code.
 */
#include <gtest/gtest.h>

#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshData.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/render/MeshRenderer.h"
#include "gameplay/bots/BotDataSO.h"
#include "gameplay/bots/MoveZone.h"
#include "gameplay/bots/MoveZoneDrawRectangle.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// The shipped town mesh, served as the town scene serves it.
class MoveZoneTest : public testing_support::EngineTest {
protected:
    void ServeTown() {
        auto* go = GameObject::Create("NavMesh");
        // The object stays inactive until navMeshData is set, so the surface first becomes active
        // with its data in place.
        go->SetActive(false);
        auto* s = go->AddComponent<NavMeshSurface>();
        s->navMeshData = Resources::Load<NavMeshData>("NavMesh/Town");
        // A failed ASSERT leaves only this helper. The calling test goes on, with the surface
        // still inactive and no town mesh served.
        ASSERT_TRUE(s->navMeshData && s->navMeshData->HasTiles());
        go->SetActive(true);
    }
    // The corners are parented before they are placed, so a and b end up as world positions. The
    // point a always becomes Min, even when its coordinates are the larger ones, which is how a
    // test passes swapped corners. Min is also the first child and Max the second, an order the
    // LoadMoveZone test depends on.
    MoveZone* MakeZone(const Vector3& a, const Vector3& b) {
        auto* zone = GameObject::Create("Zone");
        zone->SetActive(false);
        auto* min = GameObject::Create("Min");
        auto* max = GameObject::Create("Max");
        min->transform()->SetParent(zone->transform());
        max->transform()->SetParent(zone->transform());
        min->transform()->SetPosition(a);
        max->transform()->SetPosition(b);
        min->AddComponent<MeshRenderer>();
        auto* mz = zone->AddComponent<MoveZone>();
        mz->moveZoneMinPoint = min->transform();
        mz->moveZoneMaxPoint = max->transform();
        zone->SetActive(true);
        return mz;
    }
    // Compares x and z alone, bounds included, and sorts the corners itself, so a and b may come
    // in any order.
    static bool Inside(const Vector3& p, const Vector3& a, const Vector3& b) {
        return p.x >= std::min(a.x, b.x) && p.x <= std::max(a.x, b.x) && p.z >= std::min(a.z, b.z) &&
               p.z <= std::max(a.z, b.z);
    }
};

}  // namespace

TEST_F(MoveZoneTest, PointsOverAStreetLieInsideAtTheHeightAboveWalkablePolygons) {
    ServeTown();
    const Vector3 a{-10, 0, -20}, b{10, 0, -12};
    MoveZone* zone = MakeZone(a, b);
    for (int i = 0; i < 200; ++i) {
        Vector3 p = zone->GetRandomPointInZone(0.75f);
        ASSERT_TRUE(Inside(p, a, b)) << p.ToString();
        ASSERT_FLOAT_EQ(p.y, 0.75f);
        NavMeshHit below;
        // The point carries the requested height 0.75, so the mesh is searched at height 0
        // instead. The search may move up to 0.3 sideways; the 1e-3 checks below then demand that
        // it did not, which means the point lies over a polygon and not just near one.
        ASSERT_TRUE(NavMesh::SamplePosition({p.x, 0.f, p.z}, below, 0.3f, 1)) << p.ToString();
        EXPECT_NEAR(below.position.x, p.x, 1e-3f);
        EXPECT_NEAR(below.position.z, p.z, 1e-3f);
    }
}

TEST_F(MoveZoneTest, CornersInEitherOrderAndTheHeightKeptOverAMeshElsewhere) {
    ServeTown();
    struct Case {
        const char* name;
        Vector3 a, b;
    } cases[] = {
        {"min first", {-10, 0, -40}, {10, 0, -30}},
        {"max first", {10, 0, -30}, {-10, 0, -40}},
        {"crossed", {-10, 0, -30}, {10, 0, -40}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        MoveZone* zone = MakeZone(c.a, c.b);
        // Starting values far outside the rectangle, so the first draw replaces both.
        float minX = 1e9f, maxX = -1e9f;
        for (int i = 0; i < 100; ++i) {
            Vector3 p = zone->GetRandomPointInZone(10.f);  // the street's mesh lies at 0, no roof near
            EXPECT_TRUE(Inside(p, c.a, c.b)) << p.ToString();
            EXPECT_FLOAT_EQ(p.y, 10.f);
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            Vector3 q = zone->RandomPoint();
            EXPECT_TRUE(Inside(q, c.a, c.b)) << q.ToString();
            EXPECT_NEAR(q.y, 0.f, 0.3f);  // the mesh point itself
        }
        // Spread over the rectangle, not stuck at one bound.
        EXPECT_LT(minX, -5.f);
        // The rectangle runs from -10 to 10 in x, so a hundred draws have to reach both its outer
        // quarters.
        EXPECT_GT(maxX, 5.f);
    }
}

TEST_F(MoveZoneTest, WithNoMeshTheDrawnPointIsUsedWithAWarning) {
    // ServeTown is not called here, so there is nothing to sample and the drawn point itself must
    // come back.
    MoveZone* zone = MakeZone({-2, 0, -2}, {2, 0, 2});
    Vector3 p = zone->GetRandomPointInZone(1.5f);
    EXPECT_TRUE(Inside(p, {-2, 0, -2}, {2, 0, 2}));
    EXPECT_FLOAT_EQ(p.y, 1.5f);
    Vector3 q = zone->RandomPoint();
    EXPECT_TRUE(Inside(q, {-2, 0, -2}, {2, 0, 2}));
    EXPECT_FLOAT_EQ(q.y, 0.f);
    // One warning for GetRandomPointInZone and one for RandomPoint; an unrelated warning during
    // the test would also break this count.
    EXPECT_EQ(log().CountAtLevel(LogLevel::Warning), 2);
    EXPECT_TRUE(log().ContainsSubstring("MoveZone 'Zone': no walkable navigation mesh to sample"));
}

TEST_F(MoveZoneTest, CornerRenderersAreHiddenAndLoadMoveZoneTakesTheFirstTwoChildren) {
    MoveZone* zone = MakeZone({0, 0, 0}, {1, 0, 1});
    EXPECT_FALSE(zone->moveZoneMinPoint->GetComponent<MeshRenderer>()->enabled());
    // With the reference cleared, the name check below can pass only if LoadMoveZone found the
    // corner again from the children.
    zone->moveZoneMinPoint.Reset();
    zone->LoadMoveZone();
    EXPECT_EQ(zone->moveZoneMinPoint->gameObject()->name(), "Min");
    EXPECT_EQ(zone->moveZoneMaxPoint->gameObject()->name(), "Max");

    auto* lonely = GameObject::Create("Lonely");
    auto* rect = lonely->AddComponent<MoveZoneDrawRectangle>();
    // One child is too few for two corners, so the load must log its message and leave the minimum
    // corner unset.
    GameObject::Create("Only")->transform()->SetParent(lonely->transform());
    rect->LoadMoveZone();
    EXPECT_FALSE(rect->moveZoneMinPoint);
    EXPECT_TRUE(log().ContainsSubstring("MoveZoneDrawRectangle 'Lonely': LoadMoveZone needs two child objects"));
}

TEST_F(MoveZoneTest, ShippedBotDataHoldsTheDefaults) {
    auto* shipped = Resources::Load<BotDataSO>("Bots/BotData");
    ASSERT_NE(shipped, nullptr);
    BotDataSO defaults;
    EXPECT_EQ(shipped->moveSpeed, defaults.moveSpeed);
    EXPECT_EQ(shipped->speedMultiplier, defaults.speedMultiplier);
    EXPECT_EQ(shipped->rangeAttack, defaults.rangeAttack);
    EXPECT_EQ(shipped->walkTime, defaults.walkTime);
    EXPECT_EQ(shipped->sitTime, defaults.sitTime);
    EXPECT_EQ(shipped->chaseTime, defaults.chaseTime);
    EXPECT_EQ(shipped->findPlayerAfterTime, defaults.findPlayerAfterTime);
    // The comparisons above would still pass if the asset and the defaults changed together, so
    // two values are pinned as literals.
    EXPECT_EQ(defaults.moveSpeed, 5.f);
    EXPECT_EQ(defaults.findPlayerAfterTime, 120.f);
}
