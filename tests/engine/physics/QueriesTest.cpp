/*
 * Tests of the physics queries: raycasts, sphere casts and overlaps against colliders placed along
 * the z axis. Most scenes are built with Box and queried at once, without a simulation step, so a
 * query has to see colliders that were only just created. Expected distances follow from the box
 * positions minus half their depth. Triggers, layers, start points inside a collider and moved
 * transforms are each varied to see which colliders are reported.
 */
#include <algorithm>

#include "engine/physics/MeshCollider.h"
#include "tests/engine/physics/PhysicsFixture.h"

using namespace engine;

namespace {

class Queries : public PhysicsTest {
protected:
    // Sorted because the overlap tests check which colliders are found, not their order.
    // Duplicates are kept, so a collider reported twice makes the comparison fail.
    static std::vector<std::string> Names(const std::vector<Collider*>& cs) {
        std::vector<std::string> out;
        for (auto* c : cs) out.push_back(c->gameObject()->name());
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_F(Queries, RaycastHitsTriggersUnlessAskedNot) {
    Box("Trigger", V(0, 0, 5), V(1, 1, 1), true, false);
    Box("Wall", V(0, 0, 10), V(1, 1, 1), false, false);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(V(0, 0, 0), V(0, 0, 1), hit, 100.f));
    EXPECT_EQ(hit.collider->gameObject()->name(), "Trigger");
    // The trigger is centred at z = 5 and 1 deep, so the ray meets it at 5 - 0.5 = 4.5 with a
    // normal facing back along the ray.
    EXPECT_NEAR(hit.distance, 4.5f, 0.01f);
    EXPECT_NEAR(hit.point.z, 4.5f, 0.01f);
    EXPECT_NEAR(hit.normal.z, -1.f, 1e-3f);
    ASSERT_TRUE(Physics::Raycast(V(0, 0, 0), V(0, 0, 1), hit, 100.f, Physics::DefaultRaycastLayers,
                                 QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider->gameObject()->name(), "Wall");
    // Changes the default for calls that name no trigger mode. An explicit mode still wins, as the
    // Collide call below shows.
    Physics::SetQueriesHitTriggers(false);
    ASSERT_TRUE(Physics::Raycast(V(0, 0, 0), V(0, 0, 1), hit, 100.f));
    EXPECT_EQ(hit.collider->gameObject()->name(), "Wall");
    ASSERT_TRUE(Physics::Raycast(V(0, 0, 0), V(0, 0, 1), hit, 100.f, Physics::DefaultRaycastLayers,
                                 QueryTriggerInteraction::Collide));
    EXPECT_EQ(hit.collider->gameObject()->name(), "Trigger");
    // A reach of 4 ends short of the trigger's near face at 4.5, so nothing is hit.
    EXPECT_FALSE(Physics::Raycast(V(0, 0, 0), V(0, 0, 1), 4.f));
}

TEST_F(Queries, ARayStartingInsideAColliderSkipsItButHitsWhatLiesBeyond) {
    // Each shape is centred on the ray's origin, so the ray starts inside it whichever kind of
    // collider it is.
    for (const char* shape : {"box", "sphere", "capsule", "controller", "hull"}) {
        SCOPED_TRACE(shape);
        auto* self = GameObject::Create(std::string("Self-") + shape);
        std::string s = shape;
        if (s == "box") self->AddComponent<BoxCollider>()->SetSize(V(2, 2, 2));
        if (s == "sphere") self->AddComponent<SphereCollider>()->SetRadius(1.f);
        if (s == "capsule") self->AddComponent<CapsuleCollider>();
        if (s == "controller") self->AddComponent<CharacterController>();
        // The eight corners of a cube with edge 2 around the origin, the same volume as the box
        // case.
        if (s == "hull")
            self->AddComponent<MeshCollider>()->SetVertices(
                {V(-1, -1, -1), V(1, -1, -1), V(-1, 1, -1), V(1, 1, -1), V(-1, -1, 1), V(1, -1, 1), V(-1, 1, 1), V(1, 1, 1)});
        auto* wall = Box("Wall", V(0, 0, 6), V(4, 4, 1), false, false);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(V(0, 0, 0), V(0, 0, 1), hit, 50.f));
        EXPECT_EQ(hit.collider->gameObject()->name(), "Wall");
        auto all = Physics::RaycastAll(V(0, 0, 0), V(0, 0, 1), 50.f);
        // One hit means that the enclosing collider is missing from the full list too, not merely
        // sorted behind the wall.
        ASSERT_EQ(all.size(), 1u);
        // Removed at once rather than at a later step, because the next shape is queried without
        // stepping and a leftover wall would add a second hit to RaycastAll.
        Object::DestroyImmediate(self);
        Object::DestroyImmediate(wall);
    }
}

TEST_F(Queries, RaycastAllReportsEachColliderOnceNearestFirst) {
    // Created out of order, so a list in creation order would fail. "Near" is a trigger and still
    // counts, while "Off" spans x from 4.5 to 5.5 and is missed.
    Box("Far", V(0, 0, 9), V(1, 1, 1), false, false);
    Box("Near", V(0, 0, 3), V(1, 1, 1), true, false);
    Box("Mid", V(0, 0, 6), V(1, 1, 1), false, false);
    Box("Off", V(5, 0, 6), V(1, 1, 1), false, false);
    // The direction has length 2; a direction that is not of unit length must still give the same
    // hits in the same order.
    auto hits = Physics::RaycastAll(V(0, 0, 0), V(0, 0, 2), 100.f);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider->gameObject()->name(), "Near");
    EXPECT_EQ(hits[1].collider->gameObject()->name(), "Mid");
    EXPECT_EQ(hits[2].collider->gameObject()->name(), "Far");
    EXPECT_LT(hits[0].distance, hits[1].distance);
}

TEST_F(Queries, LayerMasksSelectWhatRaysAndOverlapsReport) {
    auto* a = Box("OnItem", V(0, 0, 3), V(1, 1, 1), false, false);
    a->SetLayer(9);
    auto* b = Box("OnBot", V(0, 0, 6), V(1, 1, 1), false, false);
    b->SetLayer(10);
    // Nearest to the origin of the three, so the default raycast below returns "OnItem" only if
    // layer 2 is really left out.
    Box("IgnoreRaycast", V(0, 0, 1.5f), V(1, 1, 1), false, false)->SetLayer(2);
    RaycastHit hit;
    // A mask has one bit per layer: 1 << 10 selects layer 10 alone, so the ray passes through
    // "OnItem" at z = 3 and reports the box behind it.
    ASSERT_TRUE(Physics::Raycast(V(0, 0, 0), V(0, 0, 1), hit, 100.f, 1 << 10));
    EXPECT_EQ(hit.collider->gameObject()->name(), "OnBot");
    ASSERT_TRUE(Physics::Raycast(V(0, 0, 0), V(0, 0, 1), hit, 100.f));
    EXPECT_EQ(hit.collider->gameObject()->name(), "OnItem");  // "Ignore Raycast" is out by default
    EXPECT_EQ(Names(Physics::OverlapSphere(V(0, 0, 4.5f), 3.f, 1 << 9)), (std::vector<std::string>{"OnItem"}));
    // The sphere reaches from z = 1.5 to 7.5 and touches all three boxes. Unlike Raycast,
    // OverlapSphere includes layer 2 when no mask is given.
    EXPECT_EQ(Names(Physics::OverlapSphere(V(0, 0, 4.5f), 3.f)),
              (std::vector<std::string>{"IgnoreRaycast", "OnBot", "OnItem"}));
    EXPECT_TRUE(Physics::OverlapSphere(V(0, 0, 4.5f), 3.f, 1 << 11).empty());
}

TEST_F(Queries, OverlapsReportEachColliderOnceIncludingPartsOfABody) {
    auto* root = GameObject::Create("Item");
    root->AddComponent<BoxCollider>()->SetIsTrigger(true);
    for (int i = 0; i < 3; ++i) {
        auto* piece = Box("Piece" + std::to_string(i), V(0.3f * i, 0, 0), V(0.3f, 0.3f, 0.3f), false, false);
        // Box places the piece in world space before it gets a parent, so the expected results
        // rely on SetParent keeping the world position.
        piece->transform()->SetParent(root->transform());
        // Each piece has a body of its own although its parent has none, and must still be
        // reported as a separate collider.
        Body(piece)->SetUseGravity(false);
    }
    auto* compound = GameObject::Create("Compound");
    compound->transform()->SetPosition(V(0, 0, 1));
    for (int i = 0; i < 2; ++i) {
        auto* part = Box("Part" + std::to_string(i), V(0.5f * i, 0, 1), V(0.4f, 0.4f, 0.4f), false, false);
        part->transform()->SetParent(compound->transform());
    }
    // One body on the parent serves both parts, which have none themselves.
    Body(compound)->SetUseGravity(false);
    // The near face is at z = -1.5 + 0.5 = -1, just within the radius of 1.05. The near face of
    // "Apart" is at -2.5, out of reach.
    Box("Touching", V(0, 0, -1.5f), V(1, 1, 1), false, false);
    Box("Apart", V(0, 0, -3.f), V(1, 1, 1), false, false);
    auto found = Physics::OverlapSphere(V(0, 0, 0), 1.05f);
    EXPECT_EQ(Names(found), (std::vector<std::string>{"Item", "Part0", "Part1", "Piece0", "Piece1", "Piece2", "Touching"}));
    for (auto* c : found)
        if (c->gameObject()->name() == "Part1") {
            // A collider without its own body belongs to the body of its parent.
            EXPECT_EQ(c->attachedRigidbody(), compound->GetComponent<Rigidbody>());
        }
    auto box = Physics::OverlapBox(V(0, 0, -1.5f), V(0.1f, 0.1f, 0.1f));
    EXPECT_EQ(Names(box), (std::vector<std::string>{"Touching"}));
    // Only "Item" is a trigger, so it is the one name that drops out compared with the first
    // query.
    EXPECT_EQ(Names(Physics::OverlapSphere(V(0, 0, 0), 1.05f, Physics::AllLayers, QueryTriggerInteraction::Ignore)),
              (std::vector<std::string>{"Part0", "Part1", "Piece0", "Piece1", "Piece2", "Touching"}));
}

// The sphere starts overlapping "Start", which must be passed over as with a ray that begins
// inside a collider.
TEST_F(Queries, SphereCastFindsTheFirstColliderAndSkipsOnesItStartsIn) {
    Box("Start", V(0, 0, 0), V(1, 1, 1), false, false);
    Box("Wall", V(0, 0, 5), V(4, 4, 1), false, false);
    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast(V(0, 0, 0), 0.5f, V(0, 0, 1), hit, 20.f));
    EXPECT_EQ(hit.collider->gameObject()->name(), "Wall");
    // The distance is the travel of the sphere's centre: the wall's face is at 4.5 and the radius
    // is 0.5, so contact comes after 4. A reach of 3 therefore finds nothing.
    EXPECT_NEAR(hit.distance, 4.f, 0.05f);
    EXPECT_NEAR(hit.normal.z, -1.f, 0.01f);
    EXPECT_FALSE(Physics::SphereCast(V(0, 0, 0), 0.5f, V(0, 0, 1), hit, 3.f));
}

TEST_F(Queries, QueriesSeeCollidersAddedAndMovedInTheSameFrame) {
    // Lets the world run once first, so the box below is added to a world that has already
    // stepped.
    Step(1);
    auto* box = Box("Box", V(0, 0, 5), V(1, 1, 1), false, false);
    EXPECT_TRUE(Physics::Raycast(V(0, 0, 0), V(0, 0, 1), 10.f));
    Step(1);
    box->transform()->SetPosition(V(10, 0, 5));
    // Hands the new position to the physics world without a step; the ray along the old place must
    // then miss.
    Physics::SyncTransforms();
    EXPECT_FALSE(Physics::Raycast(V(0, 0, 0), V(0, 0, 1), 10.f));
    // Deactivating takes effect for queries without a step or a sync.
    box->SetActive(false);
    EXPECT_TRUE(Physics::OverlapSphere(V(10, 0, 5), 2.f).empty());
}

TEST_F(Queries, ScaledAndRotatedCollidersHaveTheirWorldShape) {
    auto* wall = Box("Wall", V(0, 0, 5), V(1, 1, 1), false, false);
    wall->transform()->SetLocalScale(V(1, 1, 4));  // 4 deep: front face at z = 3
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(V(0, 0, 0), V(0, 0, 1), hit, 20.f));
    EXPECT_NEAR(hit.distance, 3.f, 0.01f);
    wall->transform()->SetRotation(Quaternion::Euler(0, 90, 0));  // now 4 wide, 1 deep
    Physics::SyncTransforms();
    ASSERT_TRUE(Physics::Raycast(V(0, 0, 0), V(0, 0, 1), hit, 20.f));
    // After the quarter turn the side of length 1 lies along the ray, so the face is at 5 - 0.5 =
    // 4.5.
    EXPECT_NEAR(hit.distance, 4.5f, 0.01f);
    auto bounds = wall->GetComponent<BoxCollider>()->bounds();
    // Extents are half sizes: 4 wide gives 2 and 1 deep gives 0.5.
    EXPECT_NEAR(bounds.extents.x, 2.f, 0.05f);
    EXPECT_NEAR(bounds.extents.z, 0.5f, 0.05f);
}

}  // namespace
