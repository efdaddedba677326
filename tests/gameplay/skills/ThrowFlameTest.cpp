/*
 * Checks the flame's damage arithmetic alone, then the pooled flame in a running world. An item
 * stands in front of a mouth point; a flame reaches it either by the strategy's cast or directly
 * from the pool, and strikes are counted from the item's log lines. Those counts are then checked
 * against the item's lost health and the tuning times.
 */
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "foundation/pools/SimplePool.h"
#include "engine/content/Resources.h"
#include "gameplay/skills/ThrowFlame.h"
#include "gameplay/skills/ThrowFlameSpellStrategy.h"
#include "SkillKit.h"

using namespace engine;

namespace {

TEST(ThrowFlameDamage, TheCatsDamageIsDividedInWholeNumbersAndADivisorOfZeroGivesZero) {
    struct Case {
        int damage, divisor, expected;
    };
    // Division drops the fraction towards zero: 14 / 5 gives 2, 4 / 5 gives 0 and -14 / 5 gives
    // -2. The zero divisor needs its own answer, because integer division by zero is undefined in
    // C++.
    for (const Case c : {Case{12, 5, 2}, Case{14, 5, 2}, Case{10, 5, 2}, Case{4, 5, 0}, Case{12, 0, 0}, Case{-14, 5, -2}})
        EXPECT_EQ(ThrowFlame::FlameDamage(c.damage, c.divisor), c.expected) << c.damage << " / " << c.divisor;
}

// The shipped flame before a mouth at the origin facing +z, with an item 1.5 ahead.
class ThrowFlameTest : public skills_test::SkillKitTest {
protected:
    void SetUp() override {
        SkillKitTest::SetUp();
        LoadItems(ItemJson("Bench", 1, "Type_3", 2, "", "[0, 0.5, 1.5]"));
        bench_ = ItemById("Bench");
        mouth_ = Point("Mouth", {0, 0.5f, 0});
    }
    ThrowFlame* Flame(bool canHit) {
        // Takes a flame from the pool without the strategy, so a test can choose canHit itself.
        // OnInit must follow each spawn, and the result is null when nothing was spawned.
        ThrowFlame* flame = SimplePool::Spawn<ThrowFlame>(PoolType::ThrowFlame, mouth_);
        if (flame) flame->OnInit(canHit);
        return flame;
    }
    Item* bench_ = nullptr;
    Transform* mouth_ = nullptr;
};

TEST_F(ThrowFlameTest, WhatStaysInsideIsStruckAgainEveryTenthOfASecondUntilTheFlameEnds) {
    auto* strategy = Resources::Load<ThrowFlameSpellStrategy>("SpellStrategies/ThrowFlameSpellStrategy");
    ASSERT_TRUE(strategy);
    strategy->CastSpell(mouth_, nullptr);
    EXPECT_EQ(SoundCount("SFX_AttackFireMuzzle"), 1);
    EXPECT_FLOAT_EQ(strategy->GetCoolDown(), tuning_->flameCoolDown);
    auto active = SimplePool::GetAllUnitIsActive(PoolType::ThrowFlame);
    ASSERT_EQ(active.size(), 1u);
    auto* flame = dynamic_cast<ThrowFlame*>(active[0]);
    ASSERT_TRUE(flame);
    EXPECT_TRUE(flame->canHit);
    EXPECT_EQ(flame->transform()->parent(), mouth_);
    StepSeconds(1.f);
    const int strikes = log().Count("Item -> OnHit");
    // One second at a strike each tenth is ten strikes; one either way allows for how frames and
    // physics steps line up.
    EXPECT_GE(strikes, 9);
    EXPECT_LE(strikes, 11);
    // Tied to the counted strikes instead of a fixed ten. Ten strikes, for example, take 20 of the
    // bench's 90 health.
    EXPECT_FLOAT_EQ(bench_->currentHealth(), bench_->Health - 2.f * static_cast<float>(strikes)) << "10 / 5 each";
    // One second has already passed, so this runs to 0.1 s beyond the flame's end.
    StepSeconds(tuning_->flameTimeDisable - 1.f + 0.1f);
    EXPECT_FALSE(flame->gameObject()->activeSelf()) << "back to its pool";
    const int total = log().Count("Item -> OnHit");
    EXPECT_GE(total, 28);
    StepSeconds(1.f);
    EXPECT_EQ(log().Count("Item -> OnHit"), total) << "an ended flame strikes no more";
}

TEST_F(ThrowFlameTest, AFlameThatCannotHitLeavesItemsAlone) {
    ThrowFlame* flame = Flame(false);
    ASSERT_TRUE(flame);
    StepSeconds(1.f);
    EXPECT_EQ(log().Count("Item -> OnHit"), 0);
    EXPECT_TRUE(flame->boxCollider->enabled()) << "no flicker";
}

}  // namespace
