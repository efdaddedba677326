/*
 * Exercises the static SimplePool by preloading, spawning by template or by PoolType, giving units
 * back, collecting and releasing. A pool can be looked up from a template or from one of its
 * copies. Count() covers queued and used copies together, while Active() lists only those handed
 * out, so the tests compare the two to tell reuse from a new copy. Units are the pooled component,
 * and their objects move between the pool's root and a caller's parent.
 */
#include <algorithm>
#include <set>

#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "foundation/pools/GameUnit.h"
#include "foundation/pools/PoolControler.h"
#include "foundation/pools/SimplePool.h"
#include "support/EngineFixture.h"

using namespace engine;

class SimplePoolTest : public testing_support::EngineTest {
protected:
    // Repeated calls have to give the same pointer, since one test compares a registered template
    // with a second load of it.
    GameUnit* ChestTemplate() { return Resources::Load<GameUnit>("Pool/Chest"); }
    Transform* NewRoot(const std::string& name) { return GameObject::Create(name)->transform(); }
    // A snapshot of the direct children at the time of the call. As a set it lets a test ask
    // whether a spawned object existed before, without relying on child order.
    static std::set<GameObject*> ChildrenOf(Transform* t) {
        std::set<GameObject*> out;
        for (size_t i = 0; i < t->childCount(); ++i) out.insert(t->GetChild(i)->gameObject());
        return out;
    }
};

TEST_F(SimplePoolTest, APreloadedPoolHandsOutItsObjectsBeforeMakingMore) {
    Transform* root = NewRoot("Chests");
    SimplePool::Preload(ChestTemplate(), 5, root, true);
    SimplePool::Pool* pool = SimplePool::GetPool(ChestTemplate());
    ASSERT_TRUE(pool);
    EXPECT_EQ(pool->Count(), 5);
    EXPECT_TRUE(pool->Active().empty());
    // Taken before the first spawn, so that membership later proves an object was reused and not
    // created by the spawn.
    auto preloaded = ChildrenOf(root);
    ASSERT_EQ(preloaded.size(), 5u) << "all five copies are made, under the root";
    for (GameObject* go : preloaded) EXPECT_FALSE(go->activeSelf());

    std::vector<GameUnit*> out;
    for (int i = 0; i < 5; ++i) {
        GameUnit* u = SimplePool::Spawn<GameUnit>(PoolType::Chest);
        ASSERT_TRUE(u);
        EXPECT_TRUE(preloaded.count(u->gameObject())) << "spawn " << i << " reuses a preloaded object";
        EXPECT_TRUE(u->gameObject()->activeSelf());
        out.push_back(u);
        EXPECT_EQ(pool->Active().size(), out.size());
    }
    // Five spawns have emptied the queue, so this one has to create a copy. It is not in the
    // snapshot, yet it goes under the same root and raises Count() from 5 to 6.
    GameUnit* sixth = SimplePool::Spawn<GameUnit>(PoolType::Chest);
    EXPECT_FALSE(preloaded.count(sixth->gameObject()));
    EXPECT_EQ(sixth->transform()->parent(), root);
    EXPECT_EQ(pool->Count(), 6);
    // Giving back through the unit itself must reach the same pool as SimplePool::Despawn: of 6 in
    // use, 5 stay active. Count() would not show this, as it includes queued copies.
    out[2]->OnDespawn();
    auto active = pool->Active();
    EXPECT_EQ(active.size(), 5u);
    EXPECT_EQ(std::count(active.begin(), active.end(), out[2]), 0);
}

// A unit of another kind than the chest template.
struct Bomb : GameUnit {};

// Asking for a kind the template's copy is not gives null, logs, and leaves nothing in use.
TEST_F(SimplePoolTest, SpawningAsAKindTheCopyIsNotGivesItBack) {
    Transform* root = NewRoot("Chests");
    SimplePool::Preload(ChestTemplate(), 1, root, true);
    SimplePool::Pool* pool = SimplePool::GetPool(ChestTemplate());
    ASSERT_TRUE(pool);
    // Both ways of spawning are tried, by template and by type with a pose. Each failed call has
    // to return the copy to the queue; otherwise the second would find none free, make another,
    // and Count() would be 2.
    EXPECT_EQ(SimplePool::Spawn<Bomb>(ChestTemplate()), nullptr);
    EXPECT_EQ(SimplePool::Spawn<Bomb>(PoolType::Chest, Vector3(1, 0, 0), Quaternion::identity()), nullptr);
    EXPECT_TRUE(log().ContainsSubstring("is no Bomb; it goes back to its pool"));
    EXPECT_TRUE(pool->Active().empty());
    EXPECT_EQ(pool->Count(), 1) << "the one copy was reused, not leaked";
    // The copy that was refused twice as a Bomb must still come out as the kind it really is.
    GameUnit* chest = SimplePool::Spawn<GameUnit>(PoolType::Chest);
    ASSERT_TRUE(chest);
    EXPECT_EQ(pool->Active().size(), 1u);
    EXPECT_EQ(pool->Count(), 1);
}

TEST_F(SimplePoolTest, AnObjectUnderAForeignParentGoesBackUnderItsRoot) {
    Transform* root = NewRoot("Hats");
    SimplePool::Preload(ChestTemplate(), 1, root, false);
    Transform* body = NewRoot("Body");
    // Moved off the origin so that local and world positions differ; with the body at zero the
    // position check below could not tell them apart.
    body->SetPosition(Vector3(5, 0, 0));
    GameUnit* hat = SimplePool::Spawn<GameUnit>(PoolType::Chest, Vector3(0, 1, 0), Quaternion::identity(), body);
    ASSERT_TRUE(hat);
    EXPECT_EQ(hat->transform()->parent(), body);
    // The position given to Spawn is taken relative to the parent. Read as a world position it
    // would come out as (-5, 1, 0) under a body at (5, 0, 0).
    EXPECT_EQ(hat->transform()->localPosition(), Vector3(0, 1, 0));
    EXPECT_EQ(hat->transform()->localScale(), Vector3::one());
    // The body goes inactive first: the hat is still active in itself and goes back.
    body->gameObject()->SetActive(false);
    hat->OnDespawn();
    EXPECT_EQ(hat->transform()->parent(), root);
    EXPECT_FALSE(hat->gameObject()->activeSelf());
    EXPECT_EQ(SimplePool::GetPool(hat)->Count(), 1);
}

TEST_F(SimplePoolTest, GivingBackTwiceQueuesOnce) {
    // An amount of 0 makes no copies but still ties the template to its type, so the spawn by
    // PoolType below finds it and has to create its object.
    SimplePool::Preload(ChestTemplate(), 0, NewRoot("Chests"), false);
    GameUnit* a = SimplePool::Spawn<GameUnit>(PoolType::Chest);
    SimplePool::Despawn(a);
    SimplePool::Despawn(a);
    // One spawn is given back three times, by both routes. Only the first may have an effect.
    a->OnDespawn();
    EXPECT_EQ(SimplePool::GetPool(a)->Count(), 1);
    GameUnit* first = SimplePool::Spawn<GameUnit>(PoolType::Chest);
    // With `a` queued twice, this spawn would return it again and two callers would hold the same
    // object.
    GameUnit* second = SimplePool::Spawn<GameUnit>(PoolType::Chest);
    EXPECT_EQ(first, a);
    EXPECT_NE(second, a);
}

TEST_F(SimplePoolTest, DespawnWithoutAPoolDestroysTheObject) {
    GameObject* go = LoadOne(R"({ "objects": [ { "name": "Bug", "components": [ { "type": "GameUnit", "poolType": "Bug" } ] } ] })");
    // The handle turns false once the object is destroyed, whereas the raw pointer would dangle
    // and must not be read after the step.
    Ref<GameObject> ref(go);
    SimplePool::Despawn(go->GetComponent<GameUnit>());
    // Destruction may be deferred to the end of the frame, so a frame runs before the handle is
    // read.
    Step();
    EXPECT_FALSE(ref);
}

TEST_F(SimplePoolTest, AQueuedObjectDestroyedMeanwhileIsSkipped) {
    Transform* root = NewRoot("Chests");
    SimplePool::Preload(ChestTemplate(), 2, root, false);
    auto queued = ChildrenOf(root);
    // Cycle the head to the back, so the other copy is at the front of the queue.
    GameUnit* head = SimplePool::Spawn<GameUnit>(PoolType::Chest);
    SimplePool::Despawn(head);
    // With copies x and y queued as [x, y], the spawn and despawn leave [y, x]. Erasing x from the
    // snapshot leaves y, the front one, to be destroyed.
    queued.erase(head->gameObject());
    Object::DestroyImmediate(*queued.begin());
    GameUnit* next = SimplePool::Spawn<GameUnit>(PoolType::Chest);
    ASSERT_TRUE(next);
    EXPECT_EQ(next, head) << "the destroyed one is dropped";
    // The queue is empty again at this point, so a new copy is made from the template, as its
    // clone name confirms.
    GameUnit* fresh = SimplePool::Spawn<GameUnit>(PoolType::Chest);
    ASSERT_TRUE(fresh);
    EXPECT_NE(fresh, head);
    EXPECT_EQ(fresh->gameObject()->name(), "Chest(Clone)");
}

TEST_F(SimplePoolTest, OnDemandPoolsCollectUnderANewPoolObject) {
    // Nothing was preloaded, so this spawn has to set up the pool itself: a "Pool" object, and
    // below it a holder named after the template.
    GameUnit* u = SimplePool::Spawn(ChestTemplate());
    ASSERT_TRUE(u);
    GameObject* poolRoot = GameObject::Find("Pool");
    ASSERT_TRUE(poolRoot);
    Transform* holder = poolRoot->transform()->Find("Chest");
    ASSERT_TRUE(holder);
    EXPECT_EQ(u->transform()->parent(), holder);
    SimplePool::Pool* pool = SimplePool::GetPool(u);
    EXPECT_TRUE(pool->IsCollect());
    EXPECT_EQ(pool->Active(), std::vector<GameUnit*>{u});
    EXPECT_EQ(SimplePool::Root(), poolRoot->transform()) << "the root stays the same";
}

TEST_F(SimplePoolTest, OnDemandPoolsUseTheScenesControlerAsRoot) {
    GameObject* controler =
        LoadOne(R"({ "objects": [ { "name": "PoolControler", "components": [ { "type": "PoolControler" } ] } ] })");
    GameUnit* u = SimplePool::Spawn(ChestTemplate());
    // The chain is unit, holder, controler: the scene's controler takes the place of the "Pool"
    // object, which must not be created beside it.
    EXPECT_EQ(u->transform()->parent()->parent(), controler->transform());
    EXPECT_EQ(GameObject::Find("Pool"), nullptr);
}

TEST_F(SimplePoolTest, TemplatesFromTheResourcesAreLoadedOnlyForAMissingType) {
    // A second template of type Chest, made inactive in the scene, so that its pointer differs
    // from the one in the resources.
    GameObject* local = LoadOne(R"({ "objects": [ { "name": "MyChest", "active": false,
        "components": [ { "type": "GameUnit", "poolType": "Chest" } ] } ] })");
    GameUnit* mine = local->GetComponent<GameUnit>();
    SimplePool::Preload(mine, 0, NewRoot("Chests"), false);
    EXPECT_EQ(SimplePool::GetPrefabByType(PoolType::Chest), mine);

    // No template of this type is registered yet, which is what triggers the load from the
    // resources. The Chest lookup above did not, because `mine` already answered it.
    GameUnit* skin = SimplePool::GetPrefabByType(PoolType::Skin_Default);
    ASSERT_TRUE(skin);
    EXPECT_EQ(skin->poolType, PoolType::Skin_Default);
    // Pins the enumerator's number as well as its name, so renumbering PoolType fails here.
    EXPECT_EQ(static_cast<int>(skin->poolType), 40);
    // That load registered every "Pool" template, replacing the preloaded one.
    EXPECT_EQ(SimplePool::GetPrefabByType(PoolType::Chest), ChestTemplate());

    // A type without a template even after the load gives null and a log entry, and Spawn passes
    // that null on.
    EXPECT_EQ(SimplePool::GetPrefabByType(PoolType::VFX_Grenade), nullptr);
    EXPECT_TRUE(log().ContainsSubstring("no template of PoolType VFX_Grenade"));
    EXPECT_EQ(SimplePool::Spawn<GameUnit>(PoolType::VFX_Grenade), nullptr);
}

TEST_F(SimplePoolTest, ControlerPreloadsItsRowsAndNamesAnEmptyOne) {
    // Row b has a root but no prefab, so the message can name only the root's object, "Broken".
    // Row a must still get its 3 copies.
    LoadSnippet(R"({ "objects": [ { "name": "PoolControler", "components": [ { "type": "PoolControler", "Pool": [
        { "root": "#a", "prefab": "@Pool/Chest", "amount": 3, "collect": true },
        { "root": "#b", "amount": 2 } ] } ],
      "children": [ { "id": "a", "name": "Chests" }, { "id": "b", "name": "Broken" } ] } ] })");
    EXPECT_TRUE(log().Contains("Broken : IS EMPTY!!!"));
    SimplePool::Pool* pool = SimplePool::GetPool(ChestTemplate());
    ASSERT_TRUE(pool);
    EXPECT_EQ(pool->Count(), 3);
    EXPECT_EQ(pool->Root()->gameObject()->name(), "Chests");
}

TEST_F(SimplePoolTest, CollectGivesBackAndReleaseDestroysTheInactive) {
    Transform* root = NewRoot("Chests");
    SimplePool::Preload(ChestTemplate(), 2, root, true);
    GameUnit* a = SimplePool::Spawn<GameUnit>(PoolType::Chest);
    GameUnit* b = SimplePool::Spawn<GameUnit>(PoolType::Chest);
    EXPECT_EQ(SimplePool::GetAllUnitIsActive(PoolType::Chest).size(), 2u);
    SimplePool::CollectAll();
    EXPECT_FALSE(a->gameObject()->activeSelf());
    EXPECT_FALSE(b->gameObject()->activeSelf());
    EXPECT_TRUE(SimplePool::GetAllUnitIsActive(PoolType::Chest).empty());
    GameUnit* c = SimplePool::Spawn<GameUnit>(PoolType::Chest);  // one of the two again
    // The test does not depend on which of the two comes out first; it takes the other one as the
    // copy still queued.
    GameUnit* queuedOne = c == a ? b : a;
    Ref<GameUnit> rq(queuedOne), rc(c);
    // The handles are made before this call because the queued unit is gone when it returns,
    // without a frame in between.
    SimplePool::ReleaseAll();
    EXPECT_FALSE(rq) << "inactive objects are destroyed at once";
    EXPECT_TRUE(rc) << "active objects stay";
    EXPECT_TRUE(SimplePool::GetAllUnitIsActive(PoolType::Bug).empty()) << "no pool: an empty list";
}

TEST_F(SimplePoolTest, FreshEngineHasNoPools) {
    // Earlier tests in the same process preload this very template, so this fails if pools outlive
    // the engine they were made in.
    EXPECT_FALSE(SimplePool::IsHasPool(ChestTemplate()));
}
