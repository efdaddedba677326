/*
 * Follows a cast swarm of bugs from its launch to its return to the pool. The swarm is one pooled
 * Bug that moves as a whole, while the objects in its gameObjects list burst one by one on what
 * they meet. Cast needs both points from SetUp, as the direction of flight leads from the cat past
 * the bug point.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/content/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "foundation/pools/SimplePool.h"
#include "gameplay/skills/Bug.h"
#include "gameplay/skills/BugSpellStrategy.h"
#include "SkillKit.h"

using namespace engine;

namespace {

// The shipped bug strategy cast by a cat at the origin whose bug point is 1.2 ahead and 0.5 up.
class BugTest : public skills_test::SkillKitTest {
protected:
    void SetUp() override {
        SkillKitTest::SetUp();
        strategy_ = Resources::Load<BugSpellStrategy>("SpellStrategies/BugSpellStrategy");
        ASSERT_TRUE(strategy_);
        cat_ = Point("Cat", {0, 0.5f, 0}, 90);
        bugPoint_ = Point("BugPoint", {1.2f, 1.f, 0});
    }
    Bug* Cast() {
        strategy_->CastSpell(bugPoint_, cat_);
        auto active = SimplePool::GetAllUnitIsActive(PoolType::Bug);
        return active.empty() ? nullptr : dynamic_cast<Bug*>(active.back());
    }
    BugSpellStrategy* strategy_ = nullptr;
    Transform* cat_ = nullptr;
    Transform* bugPoint_ = nullptr;
};

TEST_F(BugTest, ASwarmFliesFiftyUnitsInAStraightHorizontalLineAndReturnsToItsPool) {
    Bug* bug = Cast();
    ASSERT_TRUE(bug);
    // The bug point lies (1.2, 0.5, 0) from the cat; without the height and at length 1 that is
    // (1, 0, 0).
    EXPECT_EQ(bug->dir, Vector3::right()) << "away from the cat, level";
    EXPECT_EQ(SoundCount("SFX_AttackBugMuzzle"), 1);
    const Vector3 start = bug->transform()->position();
    const float cast = Time::time();
    Vector3 last = start;
    // The limit of 6 s lies beyond the swarm's 5 s, so a swarm that never returned would end the
    // loop and fail below.
    while (bug->gameObject()->activeSelf() && Time::time() < cast + 6.f) {
        // Read before the step, so it holds the last place in flight and not one set on the return
        // to the pool. It can lag by a frame's travel, which the 0.2 below allows for.
        last = bug->transform()->position();
        EXPECT_NEAR(last.y, start.y, 1e-4f);
        EXPECT_NEAR(last.z, start.z, 1e-4f);
        Step();
    }
    EXPECT_FALSE(bug->gameObject()->activeSelf());
    EXPECT_NEAR(last.x - start.x, tuning_->bugMoveSpeed * tuning_->bugTimeDisable, 0.2f) << "10 per second for 5 s";
    EXPECT_NEAR(Time::time() - cast, tuning_->bugTimeDisable, 0.05f);
    EXPECT_LT(Vector3::Distance(bug->transform()->forward(), Vector3::right()), 1e-4f) << "it faces its way";
    for (auto& b : bug->gameObjects) EXPECT_TRUE(b->activeSelf()) << "none of them met anything";
}

TEST_F(BugTest, EachBugBurstsOnAWallWithItsSoundAndEffectAndStrikesAnItemOnce) {
    // The wall's near face is at x 5.5, about 4.3 from the cast point, so at 10 per second it is
    // reached within the 0.5 s stepped below. The crate stands off the centre line at z 0.75, in
    // the way of one bug only.
    Wall({6, 1, 0}, {1, 3, 6});
    LoadItems(ItemJson("Crate", 1, "Type_1", 1, "", "[3, 1, 0.75]"));
    Item* crate = ItemById("Crate");
    Bug* bug = Cast();
    ASSERT_TRUE(bug);
    StepSeconds(0.5f);
    EXPECT_EQ(ActiveEffects("vfx_Bug"), 3) << "one burst each, at the crate or the wall";
    int gone = 0;
    for (auto& b : bug->gameObjects) gone += !b->activeSelf();
    EXPECT_EQ(gone, 3) << "every bug burst on the crate or the wall";
    EXPECT_TRUE(bug->gameObject()->activeSelf()) << "the swarm itself flies on until its time";
    EXPECT_GE(log().Count("Item -> OnHit"), 1);
    EXPECT_EQ(log().Count("Item -> OnHit"), 1) << "only the bug in its way, once";
    EXPECT_LT(crate->currentHealth(), crate->Health);
    EXPECT_GE(SoundCount("SFX_BugAttack1"), 2) << "the crate's and the wall's (bursts in one frame share a sound)";

    // Outlasts what is left of the swarm's 5 s, so the next cast can get the same unit from the
    // pool.
    StepSeconds(5.f);
    Bug* again = Cast();
    ASSERT_EQ(again, bug);
    for (auto& b : again->gameObjects) EXPECT_TRUE(b->activeSelf()) << "a new cast brings every bug back";
}

}  // namespace
