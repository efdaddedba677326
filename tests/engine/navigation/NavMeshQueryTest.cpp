/*
 * Runs navigation queries against the small town scene that the NavTest fixture loads: sampling
 * the nearest point, calculating paths, switching surfaces on and off, and baking. The scene's
 * surfaces name no mesh file, so the mesh is made in memory when a query first needs it and later
 * queries use that one. Expected coordinates follow from the boxes in the fixture's scene text, so
 * an edit there shifts the numbers here. Two tests do without the scene: one queries an engine
 * without surfaces, the other hands damaged bytes to the mesh parser.
 */
#include <gtest/gtest.h>

#include "engine/navigation/NavMeshData.h"
#include "tests/engine/navigation/NavigationFixture.h"

using namespace engine;
using navtest::NavTest;

namespace {

// One row of the sampling table. `mask` is a bit set with one bit per area index, so 1 selects
// area 0 (Walkable) and 2 selects area 1 (Not Walkable).
struct SampleCase {
    const char* name;
    Vector3 from;
    float maxDistance;
    int mask;
    bool hit;
    Vector3 expect;      // checked within `tolerance` when hit (NaN x: any point)
    float tolerance;
};

}  // namespace

TEST_F(NavTest, SamplePositionTable) {
    const float inf = Mathf::Infinity;
    // The ground ends at x = -20, yet the edge expected is -19.5, since the mesh stops about half
    // a unit inside the collider. From x = -21 that edge is 1.5 away and within the limit of 2;
    // from -23 it is 3.5 away and missed.
    const SampleCase cases[] = {
        {"on the plane", {0, 0, -5}, 1.f, NavMesh::AllAreas, true, {0, 0, -5}, 0.25f},
        {"above within", {0, 1.5f, -5}, 2.f, NavMesh::AllAreas, true, {0, 0, -5}, 0.25f},
        {"above beyond", {0, 3.f, -5}, 2.f, NavMesh::AllAreas, false, {}, 0.f},
        {"beside within", {-21, 0, 0}, 2.f, NavMesh::AllAreas, true, {-19.5f, 0, 0}, 0.3f},
        {"beside beyond", {-23, 0, 0}, 2.f, NavMesh::AllAreas, false, {}, 0.f},
        {"in Not Walkable, walkable mask, short", {-8, 0, 10}, 1.f, 1, false, {}, 0.f},
        {"in Not Walkable, all areas", {-8, 0, 10}, 1.f, NavMesh::AllAreas, true, {-8, 0, 10}, 0.25f},
        {"platform top", {12, 3.5f, 0}, 1.f, NavMesh::AllAreas, true, {12, 3, 0}, 0.25f},
        {"no limit, far above the town", {-30, 10, 0}, inf, NavMesh::AllAreas, true, {-19.5f, 0, 0}, 0.5f},
        {"no limit, beside the island", {70, 0, 0}, inf, NavMesh::AllAreas, true, {64.5f, 0, 0}, 0.3f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NavMeshHit hit;
        EXPECT_EQ(NavMesh::SamplePosition(c.from, hit, c.maxDistance, c.mask), c.hit);
        EXPECT_EQ(hit.hit, c.hit);
        if (!c.hit) {
            EXPECT_EQ(hit.position.x, Mathf::Infinity);
            continue;
        }
        EXPECT_NEAR(hit.position.x, c.expect.x, c.tolerance);
        EXPECT_NEAR(hit.position.y, c.expect.y, c.tolerance);
        EXPECT_NEAR(hit.position.z, c.expect.z, c.tolerance);
        EXPECT_NEAR(hit.distance, Vector3::Distance(c.from, hit.position), 1e-3f);
        EXPECT_LE(hit.distance, c.maxDistance);
    }
}

TEST_F(NavTest, SampleInsideNotWalkableWithWalkableMaskLandsOutsideTheBox) {
    NavMeshHit hit;
    // The box is 4 wide, so its edge is 2 from the centre: a limit of 3 reaches past it, where the
    // table's limit of 1 did not.
    ASSERT_TRUE(NavMesh::SamplePosition({-8, 0, 10}, hit, 3.f, 1));
    EXPECT_EQ(hit.mask, 1);
    // The larger of the two axis offsets tells how far out a point lies in squares around the
    // centre: a point on the box's edge such as (-6, 0, 10) gives 2. The limit of 1.8 leaves room
    // for the mesh's coarse outline.
    EXPECT_GE(std::max(std::fabs(hit.position.x + 8.f), std::fabs(hit.position.z - 10.f)), 1.8f);
    ASSERT_TRUE(NavMesh::SamplePosition({-8, 0, 10}, hit, 1.f, NavMesh::AllAreas));
    EXPECT_EQ(hit.mask, 2);
    EXPECT_EQ(NavMesh::GetAreaFromName("Walkable"), 0);
    EXPECT_EQ(NavMesh::GetAreaFromName("Not Walkable"), 1);
}

TEST_F(NavTest, BakeSkipsBodiesTriggersAndOtherLayers) {
    // The crate (a body) and the sensor (a trigger) are walked through, the block is not.
    NavMeshHit hit;
    // The crate's top is at y = 1, just 0.2 below this point. Had it been baked, the nearest
    // surface would be that top and not the floor.
    ASSERT_TRUE(NavMesh::SamplePosition({0, 1.2f, -10}, hit, 2.f, NavMesh::AllAreas));
    EXPECT_NEAR(hit.position.y, 0.f, 0.25f);
    ASSERT_TRUE(NavMesh::SamplePosition({0, 1.2f, 10}, hit, 2.f, NavMesh::AllAreas));
    EXPECT_NEAR(hit.position.y, 0.f, 0.25f);
    ASSERT_TRUE(NavMesh::SamplePosition({-8, 0.f, 0}, hit, 5.f, NavMesh::AllAreas));
    // The block reaches 1 unit from its centre; asking for more than 1.2 shows that the mesh also
    // keeps clear of its sides.
    EXPECT_GT(std::max(std::fabs(hit.position.x + 8.f), std::fabs(hit.position.z)), 1.2f);
}

TEST(NavMeshNoMesh, SamplingWithoutAnyMeshMisses) {
    testing_support::TempFolder data;
    EngineSettings s;
    s.dataFolder = data.path();
    Engine eng(s);
    NavMeshHit hit;
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, hit, Mathf::Infinity, NavMesh::AllAreas));
    EXPECT_FALSE(hit.hit);
    EXPECT_EQ(hit.position.x, Mathf::Infinity);
    NavMeshPath path;
    EXPECT_FALSE(NavMesh::CalculatePath({0, 0, 0}, {1, 0, 1}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status(), NavMeshPathStatus::PathInvalid);
}

TEST_F(NavTest, CalculatePathUpTheRampIsComplete) {
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({-2, 0, 0}, {12, 3, 0}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status(), NavMeshPathStatus::PathComplete);
    ASSERT_GE(path.corners().size(), 2u);
    EXPECT_NEAR(path.corners().front().x, -2.f, 0.1f);
    EXPECT_NEAR(path.corners().back().x, 12.f, 0.1f);
    EXPECT_NEAR(path.corners().back().y, 3.f, 0.25f);
}

TEST_F(NavTest, CalculatePathAroundTheBlockBends) {
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({-12, 0, 0}, {-4, 0, 0}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status(), NavMeshPathStatus::PathComplete);
    EXPECT_GT(path.corners().size(), 2u);
    float length = 0.f;
    for (size_t i = 1; i < path.corners().size(); ++i)
        length += Vector3::Distance(path.corners()[i - 1], path.corners()[i]);
    // The straight line is 8 long and cuts through the block. Passing its side at 1.5 from the
    // centre costs 2 * sqrt(2.5^2 + 1.5^2) + 3, about 8.8, so 8.2 tells a detour from a cut.
    EXPECT_GT(length, 8.2f);
}

TEST_F(NavTest, CalculatePathPartialWhenTheMaskOrTheMeshEnds) {
    NavMeshPath path;
    // The target stands in the Not Walkable box: the walkable path ends at its edge.
    ASSERT_TRUE(NavMesh::CalculatePath({0, 0, 0}, {-8, 0, 10}, 1, path));
    EXPECT_EQ(path.status(), NavMeshPathStatus::PathPartial);
    Vector3 end = path.corners().back();
    EXPECT_GE(std::max(std::fabs(end.x + 8.f), std::fabs(end.z - 10.f)), 1.8f);
    // With every area the same target is reached.
    ASSERT_TRUE(NavMesh::CalculatePath({0, 0, 0}, {-8, 0, 10}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status(), NavMeshPathStatus::PathComplete);
    // The island is another mesh: from the town the path stops at the town's edge.
    ASSERT_TRUE(NavMesh::CalculatePath({0, 0, 0}, {60, 0, 0}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status(), NavMeshPathStatus::PathPartial);
    EXPECT_NEAR(path.corners().back().x, 19.5f, 0.3f);
    // A start off every mesh has no path.
    EXPECT_FALSE(NavMesh::CalculatePath({0, 10, 0}, {5, 0, 0}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status(), NavMeshPathStatus::PathInvalid);
    // The object still held the corners of the path towards the island, so the empty list shows
    // that a failed call clears old results.
    EXPECT_TRUE(path.corners().empty());
}

TEST_F(NavTest, SurfaceDestroyedInsideACallStopsServingInThatCall) {
    auto& sys = NavMeshSystem::Current();
    NavMeshHit hit;
    ASSERT_TRUE(NavMesh::SamplePosition({60, 0, 0}, hit, 1.f, NavMesh::AllAreas));
    // Town and island serve; the AreaMesh object is inactive and does not count.
    EXPECT_EQ(sys.servingCount(), 2);
    // Marking an ancestor is enough; the object itself goes at the frame's end.
    Object::Destroy(Obj("IslandHolder"));
    EXPECT_FALSE(NavMesh::SamplePosition({60, 0, 0}, hit, 1.f, NavMesh::AllAreas));
    EXPECT_EQ(sys.servingCount(), 1);
    Step();
    EXPECT_EQ(Obj("IslandMesh"), nullptr);
    EXPECT_EQ(sys.servingCount(), 1);
    // A surface that is only disabled stops too, and serves again when enabled.
    Surface("TownMesh")->SetEnabled(false);
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, hit, 1.f, NavMesh::AllAreas));
    Surface("TownMesh")->SetEnabled(true);
    EXPECT_TRUE(NavMesh::SamplePosition({0, 0, 0}, hit, 1.f, NavMesh::AllAreas));
}

TEST_F(NavTest, AMissingMeshWarnsAtEnableAndBakesOnceAtFirstUse) {
    EXPECT_TRUE(log().ContainsSubstring("NavMeshSurface 'TownMesh': no navMeshData is set"));
    // Emptied so that the bake message found next must come from the query and not from loading
    // the scene.
    log().Clear();
    NavMeshHit hit;
    ASSERT_TRUE(NavMesh::SamplePosition({0, 0, 0}, hit, 1.f, NavMesh::AllAreas));
    EXPECT_TRUE(log().ContainsSubstring("NavMeshSurface 'TownMesh': baked in memory"));
    int bakes = 0;
    for (auto& l : log().Lines()) bakes += l.text.find("baked in memory") != std::string::npos;
    ASSERT_TRUE(NavMesh::SamplePosition({1, 0, 0}, hit, 1.f, NavMesh::AllAreas));
    int again = 0;
    for (auto& l : log().Lines()) again += l.text.find("baked in memory") != std::string::npos;
    // Compared with the first count and not with 1, because the island surface has no file either
    // and may bake in the same query.
    EXPECT_EQ(again, bakes);
}

TEST_F(NavTest, TheSameInputBakesTheSameBytes) {
    NavMeshData a, b;
    std::string error;
    ASSERT_TRUE(Surface("TownMesh")->Bake(a, error)) << error;
    ASSERT_TRUE(Surface("TownMesh")->Bake(b, error)) << error;
    ASSERT_TRUE(a.HasTiles());
    EXPECT_EQ(a.Serialize(), b.Serialize());
    NavMeshData parsed;
    ASSERT_TRUE(parsed.Parse(a.Serialize(), error)) << error;
    EXPECT_EQ(parsed.Serialize(), a.Serialize());
    // Moving the block changes the input, and so the hash.
    Obj("Block")->transform()->SetPosition({-7, 1, 0});
    ASSERT_TRUE(Surface("TownMesh")->Bake(b, error)) << error;
    // `a` still holds the hash for the block at x = -8, while `b` was baked again with it at -7.
    EXPECT_NE(a.inputHash, b.inputHash);
}

TEST(NavMeshDataFile, BrokenBytesAreRefusedWithAReason) {
    NavMeshData d;
    d.tiles.push_back({1, 2, 3});
    auto bytes = d.Serialize();
    // The last three rows start from valid bytes and change one thing: the final byte dropped, one
    // added, or byte 4 overwritten. The lambdas edit a copy, so `bytes` itself stays valid.
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"foreign", {'X', 'Y', 'Z', 'W', 1, 0, 0, 0}},
        {"truncated tile", std::vector<uint8_t>(bytes.begin(), bytes.end() - 1)},
        {"trailing bytes", [&] { auto b = bytes; b.push_back(0); return b; }()},
        {"other version", [&] { auto b = bytes; b[4] = 99; return b; }()},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        NavMeshData out;
        std::string error;
        EXPECT_FALSE(out.Parse(c.bytes, error));
        EXPECT_FALSE(error.empty());
        EXPECT_FALSE(out.HasTiles());
    }
}
