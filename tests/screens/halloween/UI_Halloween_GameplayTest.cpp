/*
 * Checks the Halloween display from the first broken item to the claimed reward. Items raise the
 * count only in the Halloween mode. Reaching the requirement logs the win, settles the stored skin
 * and swaps the display for the reward popup, while a death swaps it for the revive offer. The win
 * test runs once for each earlier state of the skin, because that state decides between the skin
 * and the coins.
 */
#include <stdexcept>
#include <string>

#include "engine/storage/Prefs.h"
#include "foundation/data/UserData.h"
#include "screens/halloween/HalloweenScreensFixture.h"

using engine::Prefs;

namespace halloween_test {
namespace {

TEST_F(HalloweenScreensTest, TheDisplayShowsItsCountAndResetsItAtEachLoadingAndEachSwitchIntoTheMode) {
    display_->_iPointRequire = 3;
    Break(2);
    EXPECT_EQ(display_->_iPointCurrent, 2);
    EXPECT_EQ(DisplayText(), "2 / 3") << "each item updates the text";
    // The slider holds the share done, not the raw count: 2 of 3 gives about 0.667.
    EXPECT_NEAR(display_->_sliderProgress->value(), 2.f / 3.f, 1e-5f);

    // Items in the town count nothing.
    SetMode(EGameplayMode::Normal);
    EXPECT_FALSE(Shown(display_)) << "the display closes with the Normal mode";
    Break(2);
    EXPECT_EQ(display_->_iPointCurrent, 2);

    SetMode(EGameplayMode::Halloween);
    EXPECT_EQ(display_->_iPointCurrent, 0) << "a switch into the mode starts a new count";
    Break(1);
    gm_->action->OnHalloweenLoadingStart.Raise();
    EXPECT_EQ(display_->_iPointCurrent, 0) << "so does a loading start";
    // The Normal mode closed the display earlier, so the text is read only after a new showing.
    gm_->ui->OpenUI<UI_Halloween_Gameplay>();
    EXPECT_EQ(DisplayText(), "0 / 3") << "each showing shows the count";

    SetMode(EGameplayMode::None);
    EXPECT_FALSE(Shown(display_)) << "the None mode closes it too";
    EXPECT_THROW(
        {
            try {
                // The second argument is the new mode, and 7 is a value the handler refuses by
                // throwing.
                display_->OnGameplayModeChange(EGameplayMode::Halloween, static_cast<EGameplayMode>(7));
            } catch (const std::out_of_range& e) {
                // The message is checked here and the exception thrown on, so that EXPECT_THROW
                // outside still sees it.
                EXPECT_STREQ(e.what(), "to");
                throw;
            }
        },
        std::out_of_range);
}

TEST_F(HalloweenScreensTest, ADeathInTheHalloweenModeHandsOverToTheReviveOfferAndARevivesKeepsTheCount) {
    // The later switch back into the mode wipes these two, so the final "2 / 3" comes from the
    // second Break(2) alone.
    Break(2);
    SetMode(EGameplayMode::Normal);
    Die();
    EXPECT_FALSE(Shown(revive_)) << "a death in the town opens no offer";
    SetMode(EGameplayMode::Halloween);
    gm_->ui->OpenUI<UI_Halloween_Gameplay>();
    Break(2);
    Die();
    EXPECT_FALSE(Shown(display_));
    EXPECT_TRUE(Shown(revive_));
    // Closing the offer and raising the event by hand tests the display's answer to a revive
    // without any ad.
    gm_->ui->CloseUI<UI_Halloween_Revive>();
    gm_->action->OnPlayerClickRevive.Raise();
    EXPECT_TRUE(Shown(display_));
    EXPECT_EQ(DisplayText(), "2 / 3") << "the shipped requirement is the zone's three items; the count is kept";
}

// The win at exactly the required count, by the event skin's state before it.
TEST_F(HalloweenScreensTest, TheThirdItemWinsOnceAndTheRewardFollowsTheStateBeforeTheWin) {
    struct Case {
        const char* name;
        int before;  // the stored state of Skin_15; -1 for none
        bool owned;
        int after;
    };
    // With no stored key the win writes 1 and offers the skin. A stored 1 or 2 stays as it is, and
    // the popup offers 200 coins instead.
    const Case cases[] = {
        {"never owned", -1, false, 1},
        {"bought", 1, true, 1},
        {"equipped", 2, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Time::SetTimeScale(1.f);
        if (c.before < 0) Prefs::DeleteKey("Skin_15");
        else Prefs::SetInt("Skin_15", c.before);
        // Passing through Normal makes the next line a real switch, which puts the count back to 0
        // for this case.
        SetMode(EGameplayMode::Normal);
        SetMode(EGameplayMode::Halloween);
        gm_->ui->OpenUI<UI_Halloween_Gameplay>();
        display_->_iPointRequire = 3;
        // Earlier cases have logged wins too, so this case compares with the number at its start.
        const int wins = Sent("halloween_win");
        Break(2);
        EXPECT_TRUE(Shown(display_));
        EXPECT_FALSE(Shown(reward_));
        Break(1);
        EXPECT_EQ(Sent("halloween_win") - wins, 1);
        EXPECT_EQ(Prefs::GetInt("Skin_15", -1), c.after) << "the grant never takes an equipped skin back";
        EXPECT_FALSE(Shown(display_));
        ASSERT_TRUE(Shown(reward_));
        EXPECT_EQ(reward_->owned, c.owned);
        EXPECT_EQ(reward_->eCatSkinType, CatUtilities::CatSkinType::Skin_15);
        // The win comes at exactly 3, so a count of 4 goes past it without winning again.
        Break(1);
        EXPECT_EQ(display_->_iPointCurrent, 4) << "counting goes on after the win";
        EXPECT_EQ(Sent("halloween_win") - wins, 1) << "never twice in a visit";

        // The timeline runs in unscaled time: a paused game still opens the chest.
        engine::Time::SetTimeScale(0.f);
        engine::SkeletonAnimation* chest = reward_->_animCat.Get();
        ASSERT_NE(chest, nullptr);
        // The two steps sit on either side of the 2 s mark: 1.95 s, then 2.05 s.
        StepSeconds(1.95f);
        EXPECT_EQ(chest->CurrentAnimation(0), "") << "the chest waits 2 s";
        StepSeconds(0.1f);
        EXPECT_EQ(chest->CurrentAnimation(0), "Open");
        ASSERT_NE(chest->GetCurrent(0), nullptr);
        EXPECT_FALSE(chest->GetCurrent(0)->loop);
        EXPECT_FALSE(Shown(reward_->_objRewardItemGroup.Get()) && Shown(reward_->_objRewardFishGroup.Get()));
        // The reward group is still scaled to 0, so nothing of it can be seen before the reveal.
        EXPECT_FLOAT_EQ(reward_->_objRewardGroup->transform()->localScale().x, 0.f);
        StepSeconds(1.f);
        EXPECT_EQ(Shown(reward_->_objRewardItemGroup.Get()), !c.owned) << "the reveal at 3 s";
        EXPECT_EQ(Shown(reward_->_objRewardFishGroup.Get()), c.owned);
        EXPECT_FALSE(Shown(reward_->_imgGlow.Get()));
        EXPECT_FALSE(Shown(reward_->_btnClaimItem.Get()) || Shown(reward_->_btnClaimFish.Get()))
            << "the claim waits for the reward to grow in";
        // The wait is built from the popup's own duration plus a small margin, so it still fits if
        // that duration is changed.
        StepSeconds(reward_->_fDurationItemIn + 0.05f);
        EXPECT_FLOAT_EQ(reward_->_objRewardGroup->transform()->localScale().x, 1.f);
        EXPECT_FLOAT_EQ(reward_->_objChestGroup->transform()->localScale().x, 0.f);
        EXPECT_EQ(Shown(reward_->_btnClaimItem.Get()), !c.owned);
        EXPECT_EQ(Shown(reward_->_btnClaimFish.Get()), c.owned);

        engine::Time::SetTimeScale(1.f);
        // Both readings are taken just before the click, so the checks below measure only what the
        // claim changes.
        const int coins = UserData::Ins()->money;
        const int closes = log().Count("pppppppp Close");
        driver().Click((c.owned ? reward_->_btnClaimFish : reward_->_btnClaimItem)->gameObject());
        EXPECT_FALSE(Shown(reward_)) << "the claim closes the popup";
        Step(3);
        if (!c.owned) {
            EXPECT_EQ(Prefs::GetInt("Skin_15", -1), 2) << "equipped through the shop";
            EXPECT_EQ(Prefs::GetInt("PlayerSkin", -1), 55);
            EXPECT_EQ(log().Count("pppppppp Close") - closes, 1);
            EXPECT_EQ(UserData::Ins()->money, coins);
        } else {
            EXPECT_EQ(Prefs::GetInt("Skin_15", -1), c.after);
            // With the three frames above, the coins must land between about 2.35 s and 2.75 s
            // after the claim.
            StepSeconds(2.3f);
            EXPECT_EQ(UserData::Ins()->money, coins) << "the coins land after the display's effect";
            StepSeconds(0.4f);
            EXPECT_EQ(UserData::Ins()->money, coins + 200);
        }
    }
}

}  // namespace
}  // namespace halloween_test
