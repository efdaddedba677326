/*
 * Checks the witch in the Halloween world: how she starts, and how she catches a cat. The fixture
 * opens the gate from the loaded town, waits for the world to appear, keeps the witch and her
 * first state, and then steps 1.5 s further. Both tests count their times from that point.
 */
#include <gtest/gtest.h>

#include <string>

#include "AggressionBotKit.h"
#include "engine/core/Find.h"
#include "engine/core/Random.h"
#include "foundation/hub/GM.h"
#include "foundation/hub/GM_GameplayMode.h"
#include "gameplay/bots/WitchBot.h"
#include "gameplay/level/HalloweenEvent.h"
#include "gameplay/level/HalloweenTrggier.h"

using namespace engine;
using bottest::HuntersTest;

namespace {

// The witch as the Halloween world brings it.
class WitchTest : public HuntersTest {
protected:
    void SetUp() override {
        HuntersTest::SetUp();
        auto* gate = FindObjectOfType<HalloweenTrggier>();
        ASSERT_TRUE(gate);
        // The town's cats draw from the same generator before the witch arrives; a fresh seed
        // gives her idle and patrol the same timings whatever the town drew before.
        Random::InitState(1);
        gate->OpenHalloween();
        // The condition ends the wait as soon as the world exists, with one second as the limit.
        StepFor(1.f, {}, [] { return FindObjectOfType<HalloweenEvent>() != nullptr; });
        witch_ = FindObjectOfType<WitchBot>();
        ASSERT_TRUE(witch_);
        // Read before the further stepping, since she may have changed state by the time a test
        // body runs.
        firstState_ = witch_->currentStateName;
        StepFor(1.5f);
    }
    WitchBot* witch_ = nullptr;
    std::string firstState_;
};

}  // namespace

TEST_F(WitchTest, TheWitchStartsIdleOnTheHalloweenMeshWithHerSightOffForFiveSeconds) {
    EXPECT_EQ(firstState_, "AggressionBotIdleState");
    EXPECT_FALSE(SightOn(witch_));
    StepFor(4.f);
    // Her sight is off about 1.5 s after she was found and on about 5.5 s after, which brackets
    // the five seconds.
    EXPECT_TRUE(SightOn(witch_));
    EXPECT_NE(witch_->currentStateName, "None");
    EXPECT_TRUE(Agent(witch_)->isOnNavMesh());
    // The height tells the worlds apart: the town lies near 0, the Halloween mesh far below it.
    EXPECT_LT(witch_->transform()->position().y, -990.f);
}

TEST_F(WitchTest, ACatStandingInFrontOfTheWitchIsCaughtWithHerPunchAndHerEffectShownForThreeSeconds) {
    // The cat is placed once her sight is on; before that she could not notice it.
    StepFor(4.f);
    engine::GameObject* effect = witch_->_objWitchAttackEffect.Get();
    ASSERT_TRUE(effect);
    EXPECT_FALSE(effect->activeSelf());
    // The sound count so far is the base, so the check below means exactly one punch for this
    // catch.
    const int punches = Sounds("SFX_Punch1");
    // On the ground in front of her.
    Transform* w = witch_->transform();
    PlaceCat(w->position() + w->forward() * 4.f + Vector3{0, 0.5f, 0});
    StepFor(3.f, {}, [&] { return AggressionBot::CaughtCount() > 0; });
    ASSERT_EQ(AggressionBot::CaughtCount(), 1);
    EXPECT_GE(Sounds("SFX_Witch2"), 1);
    EXPECT_EQ(Sounds("SFX_Punch1"), punches + 1);
    EXPECT_TRUE(effect->activeSelf());
    EXPECT_TRUE(gm_->IsState(GameState::LoseGame));
    EXPECT_EQ(GM::TryGetInstance()->gameplayMode->eGameplayMode(), EGameplayMode::Halloween);
    // The effect is still shown after 2.9 s and gone after 3.1 s, which brackets three seconds,
    // and it runs out while the game is already lost.
    StepFor(2.9f);
    EXPECT_TRUE(effect->activeSelf());
    StepFor(0.2f);
    EXPECT_FALSE(effect->activeSelf());
}
