/*
 * Exercises the effect pool from preparation to reuse, and the manager that spawns through it.
 * Pooler only fills in the pool list; a test then calls Init and steps frames until the pool is
 * prepared, and spawns asked for earlier return null. In the last test the manager takes over that
 * start.
 */
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "gameplay/vfx/VFXManager.h"
#include "gameplay/vfx/VFXPooler.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class VFXPoolerTest : public testing_support::EngineTest {
protected:
    // The template is left inactive, so an active effect from the pool shows that spawning
    // switched it on.
    GameObject* Effect() {
        auto* fx = GameObject::Create("Boom");
        fx->AddComponent<ParticleSystem>();
        fx->SetActive(false);
        return fx;
    }
    VFXPooler* Pooler(std::vector<VFXPool> pools) {
        auto* go = GameObject::Create("Pool");
        auto* p = go->AddComponent<VFXPooler>();
        p->pools = std::move(pools);
        return p;
    }
};

TEST_F(VFXPoolerTest, FourthAskOfAPoolOfThreeGivesTheFirstAgainRestarted) {
    VFXPooler* p = Pooler({VFXPool{"grenade", VFXType::Grenade, Ref<GameObject>(Effect()), 3}});
    // Init returns before the pool is built, so the ask on the next line comes too early; the Step
    // after it lets preparation finish.
    p->Init().Forget();
    EXPECT_EQ(p->spawnFromPool(VFXType::Grenade, {0, 0, 0}), nullptr);  // asked before it is prepared
    EXPECT_TRUE(log().Contains("VFXPooler not init yet"));
    Step();
    ASSERT_TRUE(p->prepared());
    std::vector<GameObject*> got;
    for (int i = 0; i < 3; ++i) got.push_back(p->spawnFromPool(VFXType::Grenade, {float(i), 0, 0}));
    EXPECT_NE(got[0], got[1]);
    EXPECT_NE(got[1], got[2]);
    EXPECT_TRUE(got[0]->activeSelf());
    EXPECT_EQ(got[0]->transform()->parent(), p->transform());
    // 30 frames at 60 a second play half a second, so a later time of 0 can only come from a
    // restart.
    Step(30);
    auto* ps = got[0]->GetComponent<ParticleSystem>();
    EXPECT_GT(ps->time(), 0.4f);
    // All three instances are handed out, so the oldest comes round again, moved to the new
    // position although it was still in use.
    GameObject* fourth = p->spawnFromPoolWithRotation(VFXType::Grenade, {9, 0, 0}, Quaternion::Euler(0, 90, 0));
    EXPECT_EQ(fourth, got[0]);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_EQ(ps->time(), 0.f);
    EXPECT_EQ(fourth->transform()->position(), Vector3(9, 0, 0));
}

TEST_F(VFXPoolerTest, MissingTemplateIsLoggedAndTheNextPoolStillBuilt) {
    // Both pools share one tag. The one without a template is logged and skipped, leaving the tag
    // to the second.
    VFXPooler* p = Pooler({VFXPool{"none", VFXType::Grenade, Ref<GameObject>(), 2},
                           VFXPool{"grenade", VFXType::Grenade, Ref<GameObject>(Effect()), 1}});
    p->Init().Forget();
    Step(2);
    EXPECT_TRUE(log().Contains("No prefab for VFX: Grenade"));
    EXPECT_NE(p->spawnFromPool(VFXType::Grenade, {0, 0, 0}), nullptr);
}

TEST_F(VFXPoolerTest, UnknownTagWarnsAndRepeatedTagEndsPreparation) {
    VFXPooler* empty = Pooler({});
    empty->Init().Forget();
    // With no pools there is nothing to wait for: right after Init the warning is about the tag,
    // not about a pool that is not ready.
    EXPECT_EQ(empty->spawnFromPool(VFXType::Grenade, {0, 0, 0}), nullptr);
    EXPECT_TRUE(log().Contains("Tag Grenade not exist in dictionary"));

    GameObject* fx = Effect();
    // The second pool repeats the first one's tag; preparation still completes and the tag can
    // still be spawned.
    VFXPooler* twice = Pooler({VFXPool{"a", VFXType::Grenade, Ref<GameObject>(fx), 1},
                               VFXPool{"b", VFXType::Grenade, Ref<GameObject>(fx), 1}});
    twice->Init().Forget();
    Step(3);
    EXPECT_TRUE(twice->prepared());
    EXPECT_NE(twice->spawnFromPool(VFXType::Grenade, {0, 0, 0}), nullptr);
}

TEST_F(VFXPoolerTest, ManagerKeepsTheFirstAndSpawnsThroughIt) {
    // No manager exists yet, and the static call answers null.
    EXPECT_EQ(VFXManager::SpawnVFX(VFXType::Grenade, {0, 0, 0}), nullptr);
    VFXPooler* p = Pooler({VFXPool{"grenade", VFXType::Grenade, Ref<GameObject>(Effect()), 1}});
    auto* go = GameObject::Create("VFXManager");
    auto* m = go->AddComponent<VFXManager>();
    m->vfxPooler = Ref<VFXPooler>(p);
    Ref<GameObject> second(GameObject::Create("VFXManager2"));
    second->AddComponent<VFXManager>();
    // Init is not called in this test, so the manager has to prepare the pooler. The same frames
    // remove the second manager, which turns its Ref false.
    Step(2);
    EXPECT_FALSE(second);
    EXPECT_EQ(VFXManager::Instant(), m);
    EXPECT_NE(VFXManager::SpawnVFX(VFXType::Grenade, {1, 2, 3}), nullptr);
}

}  // namespace
