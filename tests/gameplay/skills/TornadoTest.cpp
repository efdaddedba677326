/*
 * Casts the tornado through its strategy and checks when it acts, which items it takes in and how
 * hard it pulls. The fixture sets out one item of low level at the edge of the radius and one of
 * high level well inside it, so distance and level can be told apart. A piece counts as pulled
 * once its body is no longer kinematic. The last test switches the tornado off and calls its force
 * method directly, to measure one pull on its own.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/content/Resources.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/storage/Prefs.h"
#include "foundation/pools/SimplePool.h"
#include "gameplay/skills/Tornado.h"
#include "gameplay/skills/TornadoSpellStrategy.h"
#include "SkillKit.h"

using namespace engine;

namespace {

// The shipped tornado strategy cast at a point on the ground; the default radius is 5.
class TornadoTest : public skills_test::SkillKitTest {
protected:
    void SetUp() override {
        SkillKitTest::SetUp();
        strategy_ = Resources::Load<TornadoSpellStrategy>("SpellStrategies/TornadoSpellStrategy");
        ASSERT_TRUE(strategy_);
        // High stands 2 units from this axis, well within the radius of 5, so only its level can
        // keep it out.
        point_ = Point("BlackHolePoint", {0, 0.5f, 0});
        // Low's middle and right pieces stand outside the radius: only its own explosion would free them.
        LoadItems(ItemJson("Low", 1, "Type_1", 3, "", "[-5.2, 0.5, 0]") + "," +
                  ItemJson("High", 5, "Type_1", 1, "", "[0, 0.5, 2]"));
        low_ = ItemById("Low");
        high_ = ItemById("High");
    }
    Tornado* Cast() {
        strategy_->CastSpell(point_, nullptr);
        auto active = SimplePool::GetAllUnitIsActive(PoolType::Tornado);
        // Takes the last active tornado in the pool's list, or null if the cast produced none.
        return active.empty() ? nullptr : dynamic_cast<Tornado*>(active.back());
    }
    static Rigidbody* PieceBody(Item* item, int i) {
        return item->transform()->GetChild(static_cast<size_t>(i))->GetComponent<Rigidbody>();
    }
    static bool Remembers(const Tornado* t, const Item* item) {
        // The list holds references, so each is resolved and compared by identity with the wanted
        // item.
        return std::any_of(t->disableItem.begin(), t->disableItem.end(), [item](auto& r) { return r.Get() == item; });
    }
    TornadoSpellStrategy* strategy_ = nullptr;
    Transform* point_ = nullptr;
    Item* low_ = nullptr;
    Item* high_ = nullptr;
};

// A rendered frame may contain no physics step, so two conditions are tracked for each of the 40
// frames: whether fixed time advanced and whether the frame number is even. A scan is expected
// exactly when both hold.
TEST_F(TornadoTest, ItActsOnlyInPhysicsStepsOfEvenFramesAndStaysWhereItWasCast) {
    Tornado* tornado = Cast();
    ASSERT_TRUE(tornado);
    EXPECT_EQ(SoundCount("SFX_AttackTornado"), 1);
    const Vector3 at = tornado->transform()->position();
    int oddFramesWithSteps = 0, evenFramesWithSteps = 0;
    for (int i = 0; i < 40; ++i) {
        // A scan clears the flag, so setting it each frame shows whether that frame scanned.
        tornado->firstTimeAddObject = true;
        const float before = Time::fixedTime();
        Step();
        const bool stepped = Time::fixedTime() != before;
        const bool even = (Time::frameCount() & 1) == 0;
        const bool scanned = !tornado->firstTimeAddObject;
        EXPECT_EQ(scanned, stepped && even) << "frame " << Time::frameCount();
        oddFramesWithSteps += stepped && !even;
        evenFramesWithSteps += stepped && even;
        EXPECT_LT(tornado->rb->velocity().magnitude(), 1e-4f) << "its velocity is its zero direction";
        EXPECT_LT(Vector3::Distance(tornado->transform()->position(), at), 1e-4f);
    }
    // These counts keep the loop honest: without enough stepped frames of both parities, the
    // comparison could pass without testing the rule.
    EXPECT_GE(oddFramesWithSteps, 5);
    EXPECT_GE(evenFramesWithSteps, 5);
    EXPECT_FALSE(PieceBody(low_, 2)->isKinematic()) << "pulled";
    EXPECT_FLOAT_EQ(strategy_->GetCoolDown(), tuning_->tornadoTimeDisable);
}

TEST_F(TornadoTest, ATooHighItemIsIgnoredAndTheRememberedOnesDieAtItsEndGivingExperienceWithoutExploding) {
    Tornado* tornado = Cast();
    ASSERT_TRUE(tornado);
    // The end is timed from the cast: the checks run up to 0.05 s before it with Low alive, then
    // 0.1 s more to pass it.
    const float cast = Time::time();
    StepSeconds(0.2f);
    EXPECT_TRUE(Remembers(tornado, low_));
    EXPECT_FALSE(Remembers(tornado, high_)) << "too high: neither remembered";
    EXPECT_TRUE(PieceBody(high_, 0)->isKinematic()) << "nor pulled";
    EXPECT_FALSE(PieceBody(low_, 2)->isKinematic());
    EXPECT_TRUE(PieceBody(low_, 0)->isKinematic()) << "outside the radius";

    while (Time::time() < cast + tuning_->tornadoTimeDisable - 0.05f) Step();
    EXPECT_FALSE(low_->IsDead());
    StepSeconds(0.1f);
    EXPECT_FALSE(tornado->gameObject()->activeSelf()) << "back to its pool";
    EXPECT_TRUE(low_->IsDead());
    // Exactly the 5 experience of one level 1 Type_1 item, so Low paid once and High added
    // nothing.
    EXPECT_EQ(Prefs::GetInt("XP"), 5);
    // This piece was out of the tornado's reach, so only an explosion of the item could have freed
    // it.
    EXPECT_TRUE(PieceBody(low_, 0)->isKinematic()) << "killed without its own explosion";
    EXPECT_FALSE(high_->IsDead());
    EXPECT_EQ(SoundCount("SFX_AttackTornado_Ex"), 1);
    EXPECT_TRUE(tornado->disableItem.empty());
}

TEST_F(TornadoTest, APulledBodyGetsThePullTowardsTheAxisAndARandomKick) {
    // A body of mass 2 at horizontal distance 3: 1500 / 3 / 2 x 3 = 750 towards the axis.
    GameObject* go = GameObject::Create("Body");
    go->transform()->SetPosition({3, 0.5f, 0});
    auto* body = go->AddComponent<Rigidbody>();
    body->SetMass(2.f);
    // Without gravity, the vertical speed comes from the random kick alone.
    body->SetUseGravity(false);
    Tornado* tornado = Cast();
    ASSERT_TRUE(tornado);
    tornado->gameObject()->SetActive(false);  // only the call below acts
    // Seeding, drawing and seeding again reveals the kick in advance. It works only while that
    // kick is the first number AddForceToRigid draws, and from the same range.
    Random::InitState(7);
    const float kick = Random::Range(-100.f, 150.f);
    Random::InitState(7);
    tornado->AddForceToRigid(body, Vector3{-3, 0, 0}, 3.f, Vector3::zero(), 1.f);
    const float before = Time::fixedTime();
    while (Time::fixedTime() == before) Step();
    const float dt = Time::fixedDeltaTime();
    // Force over mass times one step: 750 / 2 = 375 units per second squared, so a step of 0.02 s
    // would give 7.5 towards the axis.
    EXPECT_NEAR(body->velocity().x, -750.f / 2.f * dt, 0.05f);
    EXPECT_NEAR(body->velocity().y, kick / 2.f * dt, 0.05f);
}

}  // namespace
