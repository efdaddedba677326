/*
 * Checks the life of a dropped chest: it falls under physics, freezes where it lands with a single
 * sound, ignores contact with the cat, and reports when it is taken back. Drop spawns a chest from
 * its pool and calls OnInit, which starts the fall, and Record gathers the chest events for the
 * tests to compare.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "foundation/hub/GM_Action.h"
#include "foundation/pools/SimplePool.h"
#include "gameplay/chests/Chest.h"
#include "../skills/SkillKit.h"

using namespace engine;

namespace {

// Shipped chest templates dropped on the kit's flat ground, with the chest events recorded.
class ChestLandingTest : public skills_test::SkillKitTest {
protected:
    void SetUp() override {
        SkillKitTest::SetUp();
        action_->OnChestActiveChange.Add(this, &ChestLandingTest::Record);
    }
    void Record(PoolType kind, bool active) { events_.emplace_back(kind, active); }
    Chest* Drop(PoolType kind, const Vector3& at) {
        Chest* c = SimplePool::Spawn<Chest>(kind, at, Quaternion::identity());
        if (c) c->OnInit();
        return c;
    }
    std::vector<std::pair<PoolType, bool>> events_;
};

TEST_F(ChestLandingTest, AChestFallsAndRestsOnTheGroundWithOneSound) {
    for (PoolType kind : {PoolType::Chest, PoolType::ChestSilver, PoolType::ChestGold}) {
        SCOPED_TRACE(EnumName(kind));
        // Taken before each drop, because the count runs on through all three kinds and only the
        // increase belongs to this chest.
        const int sounds = SoundCount("SFX_TreasureFall");
        Chest* c = Drop(kind, {0, 3, -1});
        ASSERT_TRUE(c);
        ASSERT_TRUE(c->rb);
        EXPECT_FALSE(c->rb->isKinematic());
        EXPECT_TRUE(c->rb->useGravity());
        EXPECT_GE(ActiveEffects("vfx_ChestFall"), 1);
        StepSeconds(2.f);
        EXPECT_TRUE(c->rb->isKinematic());
        EXPECT_FALSE(c->rb->useGravity());
        EXPECT_EQ(SoundCount("SFX_TreasureFall"), sounds + 1);
        // Remembered so that a further second can show that the chest neither sinks nor drifts.
        const float restY = c->transform()->position().y;
        EXPECT_LT(restY, 1.f);
        StepSeconds(1.f);
        EXPECT_FLOAT_EQ(c->transform()->position().y, restY);
        // Clears the spot, so that the next kind falls on bare ground.
        c->OnDespawn();
        Step(1);
    }
}

TEST_F(ChestLandingTest, TouchingTheCatDoesNotStopTheFall) {
    GameObject* cat = GameObject::Create("CatStandIn");
    cat->SetTag("Player");
    cat->transform()->SetPosition({4, 1, 0});
    // The box is centred at y = 1 and 0.4 high, so its top lies at 1.2, in the path of the chest
    // falling from 3.
    cat->AddComponent<BoxCollider>()->SetSize({2, 0.4f, 2});
    Chest* c = Drop(PoolType::Chest, {4, 3, 0});
    ASSERT_TRUE(c);
    StepSeconds(1.5f);
    EXPECT_FALSE(c->rb->isKinematic());
    EXPECT_EQ(SoundCount("SFX_TreasureFall"), 0);
}

TEST_F(ChestLandingTest, TakingAChestBackRaisesItsInactiveEventAndTheUnlockEffect) {
    Chest* c = Drop(PoolType::ChestGold, {0, 3, -1});
    ASSERT_TRUE(c);
    c->OnDespawn();
    // Drop raises no event itself, so the one from OnDespawn must stand alone.
    ASSERT_EQ(events_.size(), 1u);
    EXPECT_EQ(events_[0], std::make_pair(PoolType::ChestGold, false));
    EXPECT_FALSE(c->gameObject()->activeSelf());
    EXPECT_GE(ActiveEffects("vfx_UnlockChest"), 1);
}

}  // namespace
