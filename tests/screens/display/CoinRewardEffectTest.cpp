/*
 * Plays the coin burst of the open town display and checks which coins show, when the counter
 * event comes and when the pile resets. SetUp finds the effect under the display and hooks a
 * listener to its counter event. Each test then starts a burst, directly or through the type
 * registry, and steps time to just before and just after each moment it expects. The sums of those
 * steps carry the meaning, so a changed step shifts the checks after it.
 */
#include <string>

#include "engine/content/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/Tweens.h"
#include "screens/display/CoinRewardEffect.h"
#include "tests/screens/display/TownDisplayFixture.h"

using namespace engine;
using town_display::TownDisplayTest;

namespace {

class CoinRewardEffectTest : public TownDisplayTest {
protected:
    void SetUp() override {
        TownDisplayTest::SetUp();
        fx_ = hud().GetComponentInChildren<CoinRewardEffect>(true);
        ASSERT_NE(fx_, nullptr);
        ASSERT_TRUE(fx_->CountDollar);
        // Counts raised events, not coins: the burst of three below leaves arrived_ at 1.
        fx_->CountDollar->OnEventRaised.Add([this] { ++arrived_; });
    }
    bool CoinShown(int i) { return UITestDriver::IsActive(fx_->child[static_cast<size_t>(i)]->gameObject()); }
    CoinRewardEffect* fx_ = nullptr;
    int arrived_ = 0;
};

TEST_F(CoinRewardEffectTest, ThreeOfTenCoinsFlyToTheCounterAndThePileResetsSixSecondsLater) {
    ASSERT_EQ(fx_->child.size(), 10u);
    EXPECT_EQ(fx_->coinsAmount, 10);
    ASSERT_EQ(fx_->initialPos.size(), 10u);
    EXPECT_FALSE(UITestDriver::IsActive(fx_->pileOfCoins.Get()));

    fx_->CountCoins(3);
    EXPECT_TRUE(UITestDriver::IsActive(fx_->pileOfCoins.Get()));
    // The amount picks coins from the front of the list. With 3, indices 0 to 2 are active and
    // tweening, while 3 to 9 stay hidden and idle.
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(CoinShown(i), i < 3) << i;
        EXPECT_EQ(Tweens::IsTweening(fx_->child[static_cast<size_t>(i)].Get()), i < 3) << i;
    }

    // The last coin (i = 2) lands at 0.2 + 1.3 s.
    StepSeconds(0.95f);
    EXPECT_EQ(arrived_, 0);
    // The total goes from 0.95 s to 1.05 s, on either side of the event at 1 s.
    StepSeconds(0.1f);
    EXPECT_EQ(arrived_, 1) << "the counter event comes 1 s after the start";
    StepSeconds(0.5f);
    const Vector3 counter = fx_->target->position();
    for (int i = 0; i < 3; ++i)
        EXPECT_LT(Vector3::Distance(fx_->child[static_cast<size_t>(i)]->position(), counter), 0.5f) << i;

    // 1.55 + 4.35 = 5.9 s, still before the reset; the next 0.1 s reaches 6 s.
    StepSeconds(4.35f);
    EXPECT_TRUE(UITestDriver::IsActive(fx_->pileOfCoins.Get()));
    StepSeconds(0.1f);
    EXPECT_FALSE(UITestDriver::IsActive(fx_->pileOfCoins.Get())) << "reset 6 s after the start";
    // Checks all ten coins, because a tween left running would pull its coin away from the
    // restored position.
    for (int i = 0; i < 10; ++i) {
        const Vector3 p = fx_->child[static_cast<size_t>(i)]->localPosition();
        EXPECT_FLOAT_EQ(p.x, fx_->initialPos[static_cast<size_t>(i)].x) << i;
        EXPECT_FLOAT_EQ(p.y, fx_->initialPos[static_cast<size_t>(i)].y) << i;
        EXPECT_FALSE(Tweens::IsTweening(fx_->child[static_cast<size_t>(i)].Get())) << i;
    }
    EXPECT_EQ(arrived_, 1);
}

TEST_F(CoinRewardEffectTest, TheBurstWaitsInRealTimeWhileItsTweensHoldInPausedGameTime) {
    Time::SetTimeScale(0.f);
    fx_->CountCoins(2);
    const Vector3 start = fx_->child[0]->position();
    // At scale zero the event still arrives, so the burst does not wait on game time.
    StepSeconds(1.05f);
    EXPECT_EQ(arrived_, 1);
    EXPECT_EQ(fx_->child[0]->position(), start) << "scaled tweens hold";
    StepSeconds(5.f);
    EXPECT_FALSE(UITestDriver::IsActive(fx_->pileOfCoins.Get()));
    Time::SetTimeScale(1.f);
}

TEST_F(CoinRewardEffectTest, TheAuthoredIconFormShowsTheIconOnEveryCoinAndFliesThemAll) {
    Sprite* gem = Resources::Load<Sprite>("Sprites/HUD/gem");
    ASSERT_NE(gem, nullptr);
    const MethodEntry* m = fx_->GetType().FindMethod("CountCoins");
    ASSERT_NE(m, nullptr);
    // The entry must take an Object, so that the sprite reaches the icon form and not the one that
    // takes a number.
    ASSERT_EQ(m->param, MethodEntry::Param::Object);
    m->invoke(*fx_, MethodArg{static_cast<Object*>(gem)});
    ASSERT_EQ(fx_->childImage.size(), 10u);
    for (int i = 0; i < 10; ++i) {
        EXPECT_TRUE(CoinShown(i)) << i;
        EXPECT_EQ(fx_->childImage[static_cast<size_t>(i)]->sprite(), gem) << i;
    }
    // A smaller burst afterwards hides the rest, and a full one brings them back.
    StepSeconds(6.1f);
    fx_->CountCoins(1);
    EXPECT_FALSE(CoinShown(5));
    StepSeconds(6.1f);
    fx_->CountCoins(10);
    EXPECT_TRUE(CoinShown(5));
}

}  // namespace
