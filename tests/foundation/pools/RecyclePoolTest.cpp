/*
 * Checks a pool that keeps a queue of waiting copies for each prefab name and is reached through
 * the GM hub. The pool fills its queues on the first frame, SpawnObject takes the oldest waiting
 * copy or makes one, and Recycle sends a copy back, either by hand or by its own timer. Tests that
 * spawn before any frame step start with empty queues. Recycling depends on the hub: without one,
 * a copy is destroyed.
 */
#include "engine/core/GameObject.h"
#include "foundation/hub/GM.h"
#include "foundation/pools/PoolObjects.h"
#include "foundation/pools/RecycleObject.h"
#include "support/EngineFixture.h"

using namespace engine;

class RecyclePoolTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The hub and the pool share one object, so "#gm" points the hub at its own neighbour, and
        // destroying the hub also destroys the pool. Label recycles itself after 2 seconds, and
        // Sign is marked as not spawned by a pool.
        auto roots = LoadSnippet(R"({ "objects": [
            { "id": "gm", "name": "GM", "components": [ { "type": "GM", "pool": "#gm" },
              { "type": "PoolObjects", "PrepareObjs": [ { "obj": "#label", "prepareNumber": 3 } ] } ] },
            { "id": "label", "name": "Label", "active": false,
              "components": [ { "type": "RecycleObject", "isAutoRecyle": true, "timeAutoRecyle": 2 } ] },
            { "name": "Sign", "components": [ { "type": "RecycleObject", "IsNotSpawnObj": true } ] } ] })");
        pool = GM::Instant()->pool.Get();
        label = roots[1]->GetComponent<RecycleObject>();
        sign = roots[2]->GetComponent<RecycleObject>();
    }
    // Counts only the copies that are waiting. One that has been handed out is not in the queue
    // until it is recycled.
    size_t Queued(const std::string& name) { return pool->instantiatedObjects[name].size(); }
    PoolObjects* pool = nullptr;
    RecycleObject* label = nullptr;
    RecycleObject* sign = nullptr;
};

TEST_F(RecyclePoolTest, PrewarmLeavesEveryCopyWaitingInTheQueue) {
    EXPECT_EQ(Queued("Label"), 0u);
    Step();  // the pool's start hook
    EXPECT_EQ(Queued("Label"), 3u) << "three distinct copies, not one copy three times";
    // Waiting copies are children of the pool's object.
    EXPECT_EQ(pool->transform()->childCount(), 3u);
}

TEST_F(RecyclePoolTest, FreeCopiesAreReusedFirstInFirstOut) {
    Step();
    // The cast picks the overload that takes a parent and passes no parent.
    RecycleObject* a = pool->SpawnObject(label, static_cast<Transform*>(nullptr));
    RecycleObject* b = pool->SpawnObject(label, static_cast<Transform*>(nullptr));
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_TRUE(a->IsAvailable());
    EXPECT_EQ(a->OriginalName(), "Label");
    // With prewarmed copies p1, p2 and p3, a is p1 and b is p2. Recycling both leaves the queue as
    // p3, a, b, so the next spawn returns p3 and the one after it returns a.
    a->Recycle();
    b->Recycle();
    EXPECT_EQ(Queued("Label"), 3u);
    // One prewarmed copy was never handed out: it comes before a and b.
    RecycleObject* c = pool->SpawnObject(label, Vector3(1, 2, 3));
    EXPECT_NE(c, a);
    EXPECT_NE(c, b);
    EXPECT_EQ(c->transform()->position(), Vector3(1, 2, 3));
    EXPECT_EQ(pool->SpawnObject(label, Vector3::zero()), a);
}

TEST_F(RecyclePoolTest, ASpawnUnderAParentZeroesItsLocalPosition) {
    Transform* parent = GameObject::Create("Canvas")->transform();
    // Moved away from the origin so that local and world position differ: a zero local position
    // puts the copy at (4, 0, 0).
    parent->SetPosition(Vector3(4, 0, 0));
    RecycleObject* a = pool->SpawnObject(label, parent);
    EXPECT_EQ(a->transform()->parent(), parent);
    EXPECT_EQ(a->transform()->localPosition(), Vector3::zero());
    EXPECT_TRUE(a->gameObject()->activeSelf());
    a->Recycle();
    // Recycling puts the copy back under the pool and deactivates it, so it does not depend on the
    // canvas any longer.
    EXPECT_EQ(a->transform()->parent(), pool->transform());
    EXPECT_FALSE(a->gameObject()->activeSelf());
}

TEST_F(RecyclePoolTest, RecyclingTwiceQueuesOnceAndRaisesTwice) {
    RecycleObject* a = pool->SpawnObject(label, static_cast<Transform*>(nullptr));
    int raised = 0;
    a->OnRecylable.AddListener([&] { ++raised; });
    a->Recycle();
    // The second call still raises the event but must not queue the copy again, or two later
    // spawns would share one object.
    a->Recycle();
    EXPECT_EQ(raised, 2);
    EXPECT_EQ(Queued("Label"), 1u);
}

TEST_F(RecyclePoolTest, AutoRecycleFiresAfterItsTimeAndNotAfterAManualRecycle) {
    RecycleObject* a = pool->SpawnObject(label, static_cast<Transform*>(nullptr));
    // The timer is set to 2 seconds: at 1.9 the copy is still active, and at 2.1 it has been
    // recycled.
    StepSeconds(1.9f);
    EXPECT_TRUE(a->gameObject()->activeSelf());
    StepSeconds(0.2f);
    EXPECT_FALSE(a->gameObject()->activeSelf());
    EXPECT_FALSE(a->IsAvailable());

    // A manual recycle cancels the timer; the respawned copy gets a full new one.
    RecycleObject* b = pool->SpawnObject(label, static_cast<Transform*>(nullptr));
    StepSeconds(1.f);
    b->Recycle();
    RecycleObject* again = pool->SpawnObject(label, static_cast<Transform*>(nullptr));
    ASSERT_TRUE(again);
    // The cancelled timer had 1 second left and would have fired within this step. The new copy is
    // at 1.5 of its 2 seconds here and passes them at 2.1 after the next step.
    StepSeconds(1.5f);
    EXPECT_TRUE(again->gameObject()->activeSelf()) << "the old timer must not fire";
    StepSeconds(0.6f);
    EXPECT_FALSE(again->gameObject()->activeSelf());
}

TEST_F(RecyclePoolTest, APlacedObjectIsDestroyed) {
    Ref<RecycleObject> ref(sign);
    // A placed object has no queue to return to, so Recycle destroys it, which shows once the
    // frame has ended.
    sign->Recycle();
    Step();
    EXPECT_FALSE(ref);
}

TEST_F(RecyclePoolTest, UnknownNamesGiveNothing) {
    // An unknown name or a null prefab gives null, so callers have to check the result of a spawn.
    EXPECT_EQ(pool->GetNewObject("Nope"), nullptr);
    EXPECT_FALSE(pool->HasPrefabInPool("Nope"));
    EXPECT_EQ(pool->SpawnObject(nullptr, Vector3::zero()), nullptr);
}

TEST_F(RecyclePoolTest, WithoutAHubACopyIsDestroyedAndNoHubIsMade) {
    RecycleObject* a = pool->SpawnObject(label, static_cast<Transform*>(nullptr));
    Ref<RecycleObject> ref(a);
    // Destroyed at once, which takes the pool with it. From here on only the copy may be used, not
    // the pool pointer.
    Object::DestroyImmediate(GM::Instant()->gameObject());
    a->Recycle();
    Step();
    EXPECT_FALSE(ref);
    // TryGetInstance is used because Instant could create a hub itself and hide whether Recycle
    // had made one.
    EXPECT_EQ(GM::TryGetInstance(), nullptr);
    EXPECT_FALSE(log().ContainsSubstring("Auto create"));
}
