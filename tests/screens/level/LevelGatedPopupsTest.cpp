/*
 * Tests the popups that a level number opens. The first fixture raises the level flow's
 * RelatedPopups event by hand and watches the rating, whose level comes from the remote value
 * level_show_rate and which a stored marker keeps from opening twice. The second gains real
 * experience and clicks through the level-up popup, the reward choice and the congratulation,
 * checking that the rating comes only after them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Find.h"
#include "engine/storage/Prefs.h"
#include "foundation/data/UserData.h"
#include "foundation/state/GameManager.h"
#include "gameplay/level/ExperienceManager.h"
#include "gameplay/level/LevelManager.h"
#include "screens/level/LevelShowRate.h"
#include "screens/level/LevelUpPopup.h"
#include "screens/rewards/ChooseYourRewardPopup.h"
#include "screens/rewards/SkinCongratulationPopup.h"
#include "screens/system/RatePopup.h"
#include "support/TownFixture.h"
#include "tests/screens/rewards/RewardsFixture.h"

using namespace engine;
using rewards_test::RewardsTest;

namespace {

class LevelShowRateTest : public RewardsTest {
protected:
    void SetUp() override {
        RewardsTest::SetUp();
        rate_ = FindObjectOfType<LevelShowRate>();
        ASSERT_NE(rate_, nullptr);
        // The tests raise this channel by hand, which stands for the real flow only if both
        // components share the same one.
        ASSERT_EQ(rate_->RelatedPopups.Get(), LevelManager::TryGetInstance()->RelatedPopups.Get())
            << "it listens to the level flow's last event";
        SetRemote("level_show_rate", "5");
    }
    bool RateOpen() { return ui().IsOpened<RatePopup>(); }
    // Does nothing to a rating that is not open, so it can be called in either case; a frame
    // passes both ways.
    void CloseRate() {
        if (RateOpen()) ui().GetUI<RatePopup>()->CloseDirectly();
        Step();
    }
    LevelShowRate* rate_ = nullptr;
};

TEST_F(LevelShowRateTest, TheRatingOpensOnceAtExactlyItsLevel) {
    IntEventChannelSO* related = rate_->RelatedPopups.Get();
    // The levels on either side of 5 show that the check is for equality, not for reaching the
    // level.
    for (int level : {4, 6}) {
        related->RaiseEvent(level);
        EXPECT_FALSE(RateOpen()) << "level " << level;
    }
    // Levels that do not match must leave no marker, or the rating could not open at 5.
    EXPECT_FALSE(Prefs::HasKey(LevelShowRate::Key));
    related->RaiseEvent(5);
    EXPECT_TRUE(RateOpen());
    EXPECT_EQ(Prefs::GetInt(LevelShowRate::Key, 0), 1);
    // Closed first, so that an open rating after the next event could only be a new one.
    CloseRate();
    related->RaiseEvent(5);
    EXPECT_FALSE(RateOpen()) << "the marker stays";
    EXPECT_EQ(log().Count("screen which is open: RatePopup(Clone)"), 1);
}

TEST_F(LevelShowRateTest, ASkippedLevelNeverOpensItAndADisabledCheckDoesNotListen) {
    rate_->RelatedPopups->RaiseEvent(6);
    rate_->SetEnabled(false);
    // Level 5 would match, so only the disabled state can hold the rating back here.
    rate_->RelatedPopups->RaiseEvent(5);
    EXPECT_FALSE(RateOpen());
    rate_->SetEnabled(true);
    // Set after the component is enabled again, so the new value must take effect without another
    // enable; 5.7 counts as level 5.
    SetRemote("level_show_rate", "5.7");
    rate_->RelatedPopups->RaiseEvent(5);
    EXPECT_TRUE(RateOpen()) << "the integer part of the number";
}

// ---------------------------------------------------------------- one level-up to a reward level

// Level 3 one experience short of level 4, a reward level and the rating's level, on 1000 coins.
class RewardLevelUpTest : public RewardsTest {
protected:
    void PrepareData(const std::filesystem::path& folder) override {
        // Past the bots' introductions, whose cut scene would hold the rating.
        testing_support::SeedInts(folder, {{"Level", 3}, {"XP", 29}, {"Money", 1000}, {"Has_Skin_Default", 1},
                                           {"Bot_GuardDog", 1}, {"Bot_Landlady", 1}});
    }
    // Steps until `T` is open (at most `seconds`); whether it opened.
    template <class T>
    bool WaitOpen(float seconds) {
        // The limit is turned into frames at 60 a second, so 2 s allows 120 steps.
        return StepUntil([] { return UIManager::TryGetInstance()->IsOpened<T>(); }, static_cast<int>(seconds * 60));
    }
};

TEST_F(RewardLevelUpTest, TheFlowWaitsThroughTheChoiceAndTheCongratulationThenTheRatingOpens) {
    // The same level is due for a reward and for the rating, which makes the order of the popups
    // matter.
    SetRemote("level_show_rate", "4");
    AdsManager::TryGetInstance()->canShowInterAds = false;  // no interstitial over the popups
    GameManager* gm = GameManager::TryGetInstance();
    ExperienceManager::TryGetInstance()->AddExperience(1);
    ASSERT_TRUE(WaitOpen<LevelUpPopup>(2.f));
    StepSeconds(0.5f);
    driver().Click(ui().GetUI<LevelUpPopup>()->claimBtn->gameObject());
    ASSERT_TRUE(WaitOpen<ChooseYourRewardPopup>(5.f));
    ChooseYourRewardPopup* choice = ui().GetUI<ChooseYourRewardPopup>();
    EXPECT_EQ(choice->rewardFree->MemberName(), "HAT_6");
    EXPECT_EQ(Prefs::GetInt("RewardAttemptCounter", -1), 1);
    // Three seconds without input give a flow that did not wait the time to move on and open the
    // rating.
    StepSeconds(3.f);
    EXPECT_TRUE(gm->IsState(GameState::LevelUp)) << "the flow waits for the choice";
    EXPECT_FALSE(ui().IsOpened<RatePopup>());
    driver().Click(choice->rewardFreeBtn->gameObject());
    ASSERT_TRUE(ui().IsOpened<SkinCongratulationPopup>());
    // The choice has to be gone by now, while the congratulation alone still holds the flow in the
    // LevelUp state.
    StepSeconds(2.f);
    EXPECT_FALSE(ui().IsOpened<ChooseYourRewardPopup>());
    EXPECT_TRUE(gm->IsState(GameState::LevelUp)) << "and for the congratulation";
    EXPECT_FALSE(ui().IsOpened<RatePopup>());
    driver().Click(ui().GetUI<SkinCongratulationPopup>()->getItBtn->gameObject());
    ASSERT_TRUE(WaitOpen<RatePopup>(2.f));
    EXPECT_TRUE(gm->IsState(GameState::GamePlay));
    EXPECT_EQ(UserData::Ins()->level, 4);
    // Taking the free offer leaves the hat stored with 2, the value an equipped skin has.
    EXPECT_EQ(Prefs::GetInt("HAT_6", -1), 2);
    EXPECT_EQ(Prefs::GetInt("LevelShowRate", -1), 1);
}

}  // namespace
