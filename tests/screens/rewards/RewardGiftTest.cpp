/*
 * Covers the skill gift in two halves: the popup that hands out a free skill and an ad skill, and
 * the timer that opens this popup during play. A free claim charges and announces its skill at
 * once, while an ad claim charges on the reward and leaves the announcement to the congratulation
 * popup. The timer adds up seconds in lastShowRewardGift and opens the gift once the remote
 * capping time is reached in GamePlay. Remote values switch it, gate it by level and set its
 * length, so the timer tests change those and then step time.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Find.h"
#include "foundation/data/UserData.h"
#include "foundation/state/GameManager.h"
#include "screens/level/RewardGiftEvent.h"
#include "screens/rewards/CongratulationPopup.h"
#include "screens/rewards/RewardGiftPopup.h"
#include "tests/screens/rewards/RewardsFixture.h"

using namespace engine;
using rewards_test::RewardsTest;

namespace {

// Opens the popup directly, without the timer, so the offers and claims are tested on their own.
class RewardGiftPopupTest : public RewardsTest {
protected:
    RewardGiftPopup* Open() {
        popup_ = ui().OpenUI_Immediately<RewardGiftPopup>();
        Step();
        return popup_;
    }
    RewardGiftPopup* popup_ = nullptr;
};

TEST_F(RewardGiftPopupTest, TheFreeClaimClosesAsksForAnInterstitialAndChargesTheFreeSkill) {
    Open();
    ASSERT_TRUE(popup_->skillDetail_free && popup_->skillDetail_Ads);
    EXPECT_NE(popup_->skillDetail_free, popup_->skillDetail_Ads);
    EXPECT_EQ(SpriteOf(popup_->reward_free.Get()), "Sprites/Skills/" + EnumName(popup_->skillDetail_free->skillType));
    const std::vector<int> before = Charges();
    // Id and charges are taken before the click, so the comparison does not lean on the popup's
    // state after the claim.
    const int freeId = popup_->skillDetail_free->id;
    const int inters = InterAsks();
    driver().Click(popup_->getItBtn->gameObject());
    EXPECT_EQ(InterAsks(), inters + 1);
    EXPECT_EQ(Charges(), ChargesPlus(before, {{freeId, 1}}));
    // Request, charge and event are all checked before time is stepped, so they must happen within
    // the click; the closing alone may take up to 0.35 s.
    EXPECT_EQ(raised_, std::vector<int>{freeId});
    StepSeconds(0.35f);
    EXPECT_FALSE(ui().IsOpened<RewardGiftPopup>());
}

TEST_F(RewardGiftPopupTest, TheAdClaimChargesTheAdSkillAndTheCongratulationAnnouncesIt) {
    Open();
    const std::vector<int> before = Charges();
    SkillDetail* won = popup_->skillDetail_Ads;
    ASSERT_TRUE(won);
    const int asks = RewardAsks();
    driver().Click(popup_->randomBtn->gameObject());
    EXPECT_EQ(RewardAsks(), asks + 1);
    WatchRewarded(2);
    EXPECT_EQ(Charges(), ChargesPlus(before, {{won->id, 1}})) << "watched twice: one charge";
    // Checked without waiting for a delayed close: the gift is gone and the congratulation is open
    // as soon as the ad has been watched.
    EXPECT_FALSE(ui().IsOpened<RewardGiftPopup>());
    ASSERT_TRUE(ui().IsOpened<CongratulationPopup>());
    CongratulationPopup* congrats = ui().GetUI<CongratulationPopup>();
    EXPECT_EQ(SpriteOf(congrats->rewardImage.Get()), "Sprites/Skills/" + EnumName(won->skillType));
    EXPECT_EQ(congrats->currentSkill, won->id);
    EXPECT_TRUE(raised_.empty()) << "the index waits for the congratulation's button";
    driver().Click(congrats->getItBtn->gameObject());
    EXPECT_EQ(raised_, std::vector<int>{won->id});
}

TEST_F(RewardGiftPopupTest, WithOneSkillTheAdButtonIsHiddenAndNothingIsGranted) {
    auto* one = DataAsset::CreateInstance<SkillData>();
    // With a single skill in the table the free offer takes it and nothing different is left for
    // the ad offer, which stays null.
    one->skillDetails.push_back(skills_->skillDetails[2]);
    RewardGiftPopup* popup = ui().GetUI<RewardGiftPopup>();
    Ref<SkillData> shipped = popup->skillData;
    popup->skillData = one;
    Open();
    EXPECT_EQ(popup_->skillDetail_Ads, nullptr);
    EXPECT_FALSE(UITestDriver::IsActive(popup_->randomBtn->gameObject()));
    const std::vector<int> before = Charges();
    const int asks = RewardAsks();
    // The handlers are called directly because the button is hidden. With no ad skill they must
    // return without asking for an ad, charging a skill or opening the congratulation.
    popup_->OnRandomBtnBtn();
    popup_->OnAdSuccess();
    EXPECT_EQ(RewardAsks(), asks);
    EXPECT_EQ(Charges(), before);
    EXPECT_FALSE(ui().IsOpened<CongratulationPopup>());
    popup->skillData = shipped;
}

// ---------------------------------------------------------------- the gift timer

class RewardGiftEventTest : public RewardsTest {
protected:
    // Opens every gate (switch on, level 1, 180 s) and zeroes the count, so a test changes just
    // the value it is about.
    void SetUp() override {
        RewardsTest::SetUp();
        gift_ = FindObjectOfType<RewardGiftEvent>();
        ASSERT_NE(gift_, nullptr);
        gm_ = GameManager::TryGetInstance();
        SetRemote("reward_gift_on_off", "true");
        SetRemote("level_reward_gift_appear", "1");
        SetRemote("reward_gift_capping_time", "180");
        gift_->lastShowRewardGift = 0.f;
    }
    bool GiftOpen() { return ui().IsOpened<RewardGiftPopup>(); }
    void CloseGift() {
        if (GiftOpen()) ui().GetUI<RewardGiftPopup>()->CloseDirectly();
        Step();
    }
    // Counted from the log, so a gift that has since been closed is still included.
    int Openings() { return log().Count("screen which is open: RewardGiftPopup(Clone)"); }

    RewardGiftEvent* gift_ = nullptr;
    GameManager* gm_ = nullptr;
};

TEST_F(RewardGiftEventTest, TheCountRunsInEveryStateAndTheGiftOpensOnTheFirstGamePlayFrame) {
    ASSERT_TRUE(gm_->IsState(GameState::GamePlay));
    gm_->ChangeState(GameState::Shop);
    // 200 s is past the 180 s cap, so the state is the one thing still holding the gift back.
    StepSeconds(200.f);
    EXPECT_FALSE(GiftOpen()) << "only GamePlay opens it";
    EXPECT_GE(gift_->lastShowRewardGift, 199.f) << "counted in the shop";
    gm_->ChangeState(GameState::GamePlay);
    Step();
    EXPECT_TRUE(GiftOpen());
    EXPECT_LT(gift_->lastShowRewardGift, 0.1f);
    CloseGift();
    // Opening reset the count, so 179 s falls short and 179 + 1.1 = 180.1 s passes the cap.
    StepSeconds(179.f);
    EXPECT_FALSE(GiftOpen());
    StepSeconds(1.1f);
    EXPECT_TRUE(GiftOpen()) << "the next one 180 counted seconds later";
    EXPECT_EQ(Openings(), 2);
}

TEST_F(RewardGiftEventTest, TheSwitchTheLevelGateAndAnOpenGiftHoldTheGift) {
    struct Case {
        const char* name;
        const char* onOff;
        const char* appear;
        bool counts;
    };
    const Case cases[] = {
        {"switch off", "false", "1", false},
        {"switch unreadable", "maybe", "1", false},
        {"level not reached", "true", "99", false},
        {"level reached", "true", "1", true},
    };
    SetRemote("reward_gift_capping_time", "10");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetRemote("reward_gift_on_off", c.onOff);
        SetRemote("level_reward_gift_appear", c.appear);
        // Starts at 5 with a cap of 10: a running count reaches about 7 in 2 s, enough to show
        // movement without opening the gift. The 6.9 bound leaves room for frame rounding.
        gift_->lastShowRewardGift = 5.f;
        StepSeconds(2.f);
        if (c.counts) {
            EXPECT_GT(gift_->lastShowRewardGift, 6.9f);
        } else {
            EXPECT_FLOAT_EQ(gift_->lastShowRewardGift, 5.f) << "the count stands still";
        }
        EXPECT_FALSE(GiftOpen());
    }
    EXPECT_EQ(log().Count("RewardGiftEvent: \"reward_gift_on_off\" cannot be read ('maybe'); the gift counts as off"), 1)
        << "one warning, not one a frame";

    // No second gift over an open one.
    StepSeconds(4.f);
    ASSERT_TRUE(GiftOpen());
    // Longer than a whole cap of 10 s, so a timer that ignored the open gift would have opened a
    // second one.
    StepSeconds(11.f);
    EXPECT_EQ(Openings(), 1);
    EXPECT_TRUE(GiftOpen());
}

TEST_F(RewardGiftEventTest, ACappingTimeOfZeroOrUnreadableHoldsTheCount) {
    for (const char* capping : {"0", "-5", "soon"}) {
        SCOPED_TRACE(capping);
        SetRemote("reward_gift_capping_time", capping);
        // A nonzero start shows that the count is held where it was, neither advanced nor reset.
        gift_->lastShowRewardGift = 3.f;
        StepSeconds(2.f);
        EXPECT_FLOAT_EQ(gift_->lastShowRewardGift, 3.f);
        EXPECT_FALSE(GiftOpen()) << "never a gift every frame";
        EXPECT_FALSE(gift_->CanShowPopup());
    }
    EXPECT_EQ(log().Count("RewardGiftEvent: \"reward_gift_capping_time\" is 0 (0 or less); the count holds"), 1)
        << "one warning until the value reads again";
    // The held 3 s already exceed the new cap of 2, so the gift opens within half a second instead
    // of counting from zero.
    SetRemote("reward_gift_capping_time", "2");
    StepSeconds(0.5f);
    EXPECT_TRUE(GiftOpen()) << "a readable value again: the held count opens it";
}

}  // namespace
