/*
 * Throws grenades through the strategy and checks their launch velocity, what sets them off and
 * whether a reused one keeps a clean fuse. The strategy takes its direction from the cat and its
 * starting place from the throw point, so a test that turns the cat has to move the point as well.
 * The two ways to explode are an effective hit on an item and the end of the fuse, and counting
 * explosion sounds shows that a throw uses just one of them.
 */
#include <gtest/gtest.h>

#include "engine/content/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "foundation/pools/SimplePool.h"
#include "gameplay/skills/Grenade.h"
#include "gameplay/skills/GrenadeSpellStrategy.h"
#include "SkillKit.h"

using namespace engine;

namespace {

// The shipped grenade strategy, thrown by a cat standing at the origin facing +z with its
// throw point 0.8 ahead and 1 up.
class GrenadeTest : public skills_test::SkillKitTest {
protected:
    void SetUp() override {
        SkillKitTest::SetUp();
        strategy_ = Resources::Load<GrenadeSpellStrategy>("SpellStrategies/GrenadeSpellStrategy");
        ASSERT_TRUE(strategy_);
        cat_ = Point("Cat", {0, 0.5f, 0});
        throwPoint_ = Point("ThrowPoint", {0, 1.5f, 0.8f});
    }
    Grenade* Throw() {
        strategy_->CastSpell(throwPoint_, cat_);
        auto active = SimplePool::GetAllUnitIsActive(PoolType::Grenade);
        return active.empty() ? nullptr : dynamic_cast<Grenade*>(active.back());
    }
    GrenadeSpellStrategy* strategy_ = nullptr;
    Transform* cat_ = nullptr;
    Transform* throwPoint_ = nullptr;
};

TEST_F(GrenadeTest, TheAimFollowsTheRayWhenItMeetsSomethingElseTheCatsForward) {
    struct Case {
        const char* name;
        bool wall;
    };
    for (const Case c : {Case{"miss", false}, Case{"hit", true}}) {
        // The wall is 1 deep around z 6, so its near face is at 5.5, where the cat's forward ray
        // at height 0.5 meets it.
        GameObject* wall = c.wall ? Wall({0, 1, 6}, {4, 2, 1}) : nullptr;
        Grenade* g = Throw();
        ASSERT_TRUE(g) << c.name;
        EXPECT_EQ(g->transform()->position(), throwPoint_->position());
        Step(2);  // one physics step takes the impulse
        const Vector3 v = g->rb->velocity();
        // Impulse aim x 5 + up x 2 on a body of mass 1, then a step of gravity.
        Vector3 aim = Vector3::forward();
        // From the throw point to the hit is (0, -1, 4.7), or about (0, -0.21, 0.98) at length 1.
        // Times 5, plus 2 upwards, the expected velocity is about (0, 0.96, 4.89); a miss gives
        // (0, 2, 5).
        if (c.wall) aim = (Vector3{0, 0.5f, 5.5f} - throwPoint_->position()).normalized();
        const Vector3 expected = aim * tuning_->throwForce + Vector3::up() * tuning_->throwUpwardForce;
        EXPECT_NEAR(v.x, expected.x, 1e-3f) << c.name;
        EXPECT_NEAR(v.z, expected.z, 1e-2f) << c.name;
        // The margin is wider on y because gravity has already worked on the body, which the
        // expected value leaves out.
        EXPECT_NEAR(v.y, expected.y, 0.45f) << c.name;
        EXPECT_EQ(SoundCount("SFX_GrenadeThrow"), c.wall ? 2 : 1);
        // Puts the grenade back before its fuse ends, so that no explosion reaches into the next
        // case.
        g->OnDespawn();
        if (wall) Object::DestroyImmediate(wall);
        Step();
    }
    EXPECT_FLOAT_EQ(strategy_->GetCoolDown(), tuning_->throwCooldown);
}

TEST_F(GrenadeTest, AnItemAboveTheCatsLevelIsHitButTheGrenadeFliesOnAndExplodesAtThreeSeconds) {
    LoadItems(ItemJson("High", 5, "Type_1", 3, "", "[0, 0.5, 3]"));
    Item* high = ItemById("High");
    Grenade* g = Throw();
    ASSERT_TRUE(g);
    const float thrown = Time::time();
    while (Time::time() < thrown + Grenade::kFuseSeconds - 0.05f) {
        Step();
        ASSERT_TRUE(g->gameObject()->activeSelf()) << "at " << Time::time() - thrown;
    }
    EXPECT_GE(log().Count("Item -> OnHit"), 1) << "it touched the item";
    // The touch was logged as a hit, yet an item above the cat's level loses no health, and such a
    // hit must not set the grenade off.
    EXPECT_FLOAT_EQ(high->currentHealth(), high->Health);
    EXPECT_EQ(SoundCount("SFX_AttackGrenade"), 0);
    StepSeconds(0.1f);
    EXPECT_FALSE(g->gameObject()->activeSelf()) << "exploded at its 3 s";
    EXPECT_EQ(SoundCount("SFX_AttackGrenade"), 1);
    EXPECT_EQ(ActiveEffects("vfx_Grenade"), 1);
}

TEST_F(GrenadeTest, AnEffectiveHitExplodesAtOnceAndTheReusedGrenadeKeepsItsOwnThreeSeconds) {
    LoadItems(ItemJson("Low", 1, "Type_3", 3, "", "[0, 0.5, 3]"));
    Item* low = ItemById("Low");
    Grenade* first = Throw();
    ASSERT_TRUE(first);
    const float thrown = Time::time();
    // One second is well short of the fuse, so a grenade that is gone by now can only have
    // exploded on the item.
    StepSeconds(1.f);
    EXPECT_FALSE(first->gameObject()->activeSelf()) << "exploded on the item";
    EXPECT_FLOAT_EQ(low->currentHealth(), low->Health - 20.f) << "damage 10 x 2";
    EXPECT_TRUE(log().ContainsSubstring("Grenade hit Low"));
    EXPECT_EQ(SoundCount("SFX_AttackGrenade"), 1);

    cat_->SetRotation(Quaternion::Euler(0, 180, 0));  // away from the item, into the open
    throwPoint_->SetPosition({0, 1.5f, -0.8f});
    Grenade* second = Throw();
    ASSERT_EQ(second, first) << "the pool hands out the same grenade";
    const float rethrown = Time::time();
    // The second throw comes about 1 s after the first, so a timer left from the first would fire
    // about 2 s into this flight. Checking every frame up to 0.05 s before the new fuse ends would
    // catch it.
    while (Time::time() < rethrown + Grenade::kFuseSeconds - 0.05f) {
        Step();
        ASSERT_TRUE(second->gameObject()->activeSelf())
            << "the first throw's timer is gone: at " << Time::time() - thrown << " s after the first throw";
    }
    StepSeconds(0.1f);
    EXPECT_FALSE(second->gameObject()->activeSelf());
    EXPECT_EQ(SoundCount("SFX_AttackGrenade"), 2) << "one explosion each";
    // Longer than a whole fuse, so a timer started by either throw would have run out by the end.
    StepSeconds(4.f);
    EXPECT_EQ(SoundCount("SFX_AttackGrenade"), 2) << "no second timer";
}

}  // namespace
