/*
 * Drives the reward choice popup through its real UI and checks the two offers it makes, one
 * priced in coins and one paid for by watching an ad. A counter in Prefs moves on with an opening
 * that shows offers and picks the pair: three fixed pairs first, random draws after that. A claim
 * stores the item as owned and equipped, opens the congratulation, and closes the popup a moment
 * later. The tests therefore read the result from the item prefs, the coin balance, the log and
 * the counter. Open() has to run before code that uses popup_, because that pointer starts out
 * null.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/storage/Prefs.h"
#include "foundation/data/UserData.h"
#include "foundation/state/GameManager.h"
#include "screens/rewards/ChooseYourRewardPopup.h"
#include "screens/rewards/SkinCongratulationPopup.h"
#include "screens/shop/ItemOwnership.h"
#include "tests/screens/rewards/RewardsFixture.h"

using namespace engine;
using rewards_test::RewardsTest;

namespace {

// The reward choice over the shipped catalogue on a fresh store.
class ChooseYourRewardTest : public RewardsTest {
protected:
    ChooseYourRewardPopup* Open() {
        popup_ = ui().OpenUI_Immediately<ChooseYourRewardPopup>();
        Step();
        return popup_;
    }
    // Two passes with a frame after each, so a popup still open, or opened, after the first pass
    // is closed by the second. The IsOpened checks make it harmless to call when nothing is open.
    void CloseAll() {
        for (int i = 0; i < 2; ++i) {
            if (ui().IsOpened<ChooseYourRewardPopup>()) ui().GetUI<ChooseYourRewardPopup>()->CloseDirectly();
            if (ui().IsOpened<SkinCongratulationPopup>()) ui().GetUI<SkinCongratulationPopup>()->CloseDirectly();
            Step();
        }
    }
    bool Opened() { return ui().IsOpened<ChooseYourRewardPopup>(); }
    static void Money(int coins) { UserData::Ins()->SetIntData(UserData::Key_Money, UserData::Ins()->money, coins); }
    // The default of -1 tells a counter that was never written apart from a stored 0.
    static int Counter() { return Prefs::GetInt(ChooseYourRewardPopup::RewardAttemptKey, -1); }
    // A missing offer becomes "none", so a name check fails with a readable message instead of
    // dereferencing null.
    static std::string Name(const ShopItemData<>* e) { return e ? e->MemberName() : "none"; }
    bool LoseItShown() const { return UITestDriver::IsActive(popup_->loseItBt->gameObject()); }
    // Every entry of the catalogue priced by `cost` stored as bought.
    void OwnAll(ECostType cost) {
        // Before the first Open() popup_ is null, so the catalogue is taken from the UI manager's
        // instance; this lets a test mark items as owned ahead of the opening.
        const ShopData* shop = popup_ ? popup_->shopData.Get() : ui().GetUI<ChooseYourRewardPopup>()->shopData.Get();
        for (const auto& e : shop->hats.Ts())
            if (e.eCostType == cost) ItemOwnership::Store(e.MemberName(), ShopItem::State::Bought);
        for (const auto& e : shop->skins.Ts())
            if (e.eCostType == cost) ItemOwnership::Store(e.MemberName(), ShopItem::State::Bought);
    }

    ChooseYourRewardPopup* popup_ = nullptr;
};

TEST_F(ChooseYourRewardTest, TheFirstThreeOffersAreTheFixedPairsThenBothAreDrawn) {
    // Coin offer first, ad offer second, in the order the counter reaches them: an unset counter
    // gives HAT_6 with HAT_15.
    const std::pair<const char*, const char*> fixed[] = {{"HAT_6", "HAT_15"}, {"HAT_4", "HAT_2"}, {"HAT_16", "HAT_7"}};
    for (int c = 0; c < 3; ++c) {
        SCOPED_TRACE(c);
        Open();
        EXPECT_EQ(Name(popup_->rewardFree), fixed[c].first);
        EXPECT_EQ(Name(popup_->rewardAds), fixed[c].second);
        EXPECT_TRUE(log().Contains(std::string("Assigning rewards: ") + fixed[c].first + " and " + fixed[c].second));
        // The counter moves when the offers are shown, not when one is claimed: the opening with c
        // = 0 already leaves 1, although nothing is bought in this loop.
        EXPECT_EQ(Counter(), c + 1);
        EXPECT_EQ(SpriteOf(popup_->rewardFree_Icon.Get()), std::string("Sprites/Shop/") + fixed[c].first);
        EXPECT_EQ(SpriteOf(popup_->rewardAds_Icon.Get()), std::string("Sprites/Shop/") + fixed[c].second);
        EXPECT_EQ(popup_->moneyText->text(), std::to_string(popup_->rewardFree->cost));
        CloseAll();
    }
    // The fixed pairs are used up, so these openings draw at random. Seeding before Open() makes
    // the draw repeatable, and the counter goes on from 3: seed 1 leaves 4, seed 3 leaves 6.
    for (int seed = 1; seed <= 3; ++seed) {
        Random::InitState(static_cast<uint64_t>(seed));
        Open();
        ASSERT_TRUE(popup_->rewardFree && popup_->rewardAds);
        EXPECT_EQ(popup_->rewardFree->eCostType, ECostType::Money);
        EXPECT_EQ(popup_->rewardAds->eCostType, ECostType::Ads);
        // Buy is the state of an item not yet owned, so a random coin offer must not repeat
        // something the player has.
        EXPECT_EQ(ItemOwnership::Read(popup_->rewardFree->MemberName()), ShopItem::State::Buy);
        EXPECT_EQ(Counter(), 3 + seed);
        CloseAll();
    }
    // The fallback message belongs to a fixed pair that could not be offered; random draws after
    // the third opening must not log it.
    EXPECT_EQ(log().Count("Specified HatType not found, assigning random rewards."), 0);
}

TEST_F(ChooseYourRewardTest, AnOwnedFixedHatGivesARandomPairAndTheNextOfferIsTheSecondPair) {
    Prefs::SetInt("HAT_6", 1);
    Open();
    EXPECT_EQ(log().Count("Specified HatType not found, assigning random rewards."), 1);
    ASSERT_TRUE(popup_->rewardFree && popup_->rewardAds);
    EXPECT_NE(Name(popup_->rewardFree), "HAT_6");
    // The random replacement still uses up the first slot, which is why the next opening gives the
    // second pair and does not retry HAT_6.
    EXPECT_EQ(Counter(), 1);
    CloseAll();
    Open();
    EXPECT_EQ(Name(popup_->rewardFree), "HAT_4");
    EXPECT_EQ(Name(popup_->rewardAds), "HAT_2");
}

TEST_F(ChooseYourRewardTest, FewerThanTwoCoinOffersOrTheCreativeBuildCloseAtOnceWithoutUsingAnOffer) {
    ChooseYourRewardPopup* popup = ui().GetUI<ChooseYourRewardPopup>();
    Ref<ShopData> shipped = popup->shopData;
    auto* small = DataAsset::CreateInstance<ShopData>();
    // One struct is edited and pushed twice. The first entry is a copy and stays a coin hat, while
    // the second becomes an ad hat that keeps the cost of 100. That leaves a single coin offer,
    // one below the two the popup needs.
    HatItemData hat;
    hat.type = CatUtilities::HatType::HAT_6;
    hat.eCostType = ECostType::Money;
    hat.cost = 100;
    small->hats.ts.push_back(hat);
    hat.type = CatUtilities::HatType::HAT_15;
    hat.eCostType = ECostType::Ads;
    small->hats.ts.push_back(hat);
    popup->shopData = small;
    Open();
    Step();
    EXPECT_FALSE(Opened());
    EXPECT_EQ(Counter(), -1) << "not advanced";
    // The full catalogue has to be back before the creative build case, or the popup would close
    // for the first reason again.
    popup->shopData = shipped;

    GameManager::TryGetInstance()->isCreativeBuild = true;
    // Counted just before the opening, so the later comparison shows that this opening asked for
    // no MREC, whatever was logged earlier.
    const int mrecs = log().Count("[Pelmar3rdLib]==> AdBridge Call Show Ad MRecs!");
    Open();
    Step();
    EXPECT_FALSE(Opened());
    EXPECT_EQ(Counter(), -1);
    EXPECT_EQ(log().Count("[Pelmar3rdLib]==> AdBridge Call Show Ad MRecs!"), mrecs);
    GameManager::TryGetInstance()->isCreativeBuild = false;
    Open();
    EXPECT_EQ(Name(popup_->rewardFree), "HAT_6") << "the first pair is still to come";
}

TEST_F(ChooseYourRewardTest, TheCoinOfferAtItsExactPriceIsBoughtEquippedAndCongratulated) {
    // Exactly the price of HAT_6, the boundary case: 100 - 100 leaves 0 and the purchase must
    // still go through.
    Money(100);
    Open();
    ASSERT_EQ(Name(popup_->rewardFree), "HAT_6");
    ASSERT_EQ(popup_->rewardFree->cost, 100);
    driver().Click(popup_->rewardFreeBtn->gameObject());
    EXPECT_EQ(UserData::Ins()->money, 0);
    EXPECT_EQ(Prefs::GetInt("HAT_6", -1), 2) << "bought, then equipped";
    EXPECT_EQ(Prefs::GetInt("PlayerHat", -1), 26);
    EXPECT_TRUE(ui().IsOpened<SkinCongratulationPopup>());
    EXPECT_EQ(SpriteOf(ui().GetUI<SkinCongratulationPopup>()->rewardImage.Get()), "Sprites/Shop/HAT_6");
    // The close is delayed: still open 0.2 s after the click, gone by 0.2 + 0.15 = 0.35 s.
    StepSeconds(0.2f);
    EXPECT_TRUE(Opened());
    StepSeconds(0.15f);
    EXPECT_FALSE(Opened());
}

TEST_F(ChooseYourRewardTest, OneCoinShortShowsTheNoticeAndKeepsThePopup) {
    // One below the price of 100, so the click must neither take coins nor write an ownership
    // entry; the -1 read below means the key was never stored.
    Money(99);
    Open();
    driver().Click(popup_->rewardFreeBtn->gameObject());
    EXPECT_TRUE(UITestDriver::IsActive(popup_->notEnoughCoin.Get()));
    EXPECT_EQ(log().Count("Cannot afford reward or no reward selected."), 1);
    EXPECT_EQ(UserData::Ins()->money, 99);
    EXPECT_EQ(Prefs::GetInt("HAT_6", -1), -1);
    StepSeconds(2.5f);
    EXPECT_TRUE(Opened());
    EXPECT_FALSE(UITestDriver::IsActive(popup_->notEnoughCoin.Get())) << "the notice hides itself";
}

TEST_F(ChooseYourRewardTest, TheAdOfferIsGrantedOnlyOnAWatchedAd) {
    Money(0);
    Open();
    ASSERT_EQ(Name(popup_->rewardAds), "HAT_15");
    driver().Click(popup_->rewardAdsBtn->gameObject());
    Step(2);
    // Ending the ad without its reward must leave the offer open, so the same button can be tried
    // again below.
    CloseRewarded();
    EXPECT_EQ(Prefs::GetInt("HAT_15", -1), -1) << "closed without the reward";
    EXPECT_TRUE(Opened());
    StepSeconds(2.5f);
    driver().Click(popup_->rewardAdsBtn->gameObject());
    WatchRewarded(2);
    EXPECT_EQ(Prefs::GetInt("HAT_15", -1), 2);
    EXPECT_EQ(Prefs::GetInt("PlayerHat", -1), 35);
    EXPECT_EQ(UserData::Ins()->money, 0) << "an ad offer takes no coins";
    EXPECT_TRUE(ui().IsOpened<SkinCongratulationPopup>());
    // Pins the congratulation to a single opening for the watched ad.
    EXPECT_EQ(log().Count("screen which is open: SkinCongratulationPopup(Clone)"), 1);
    StepSeconds(0.35f);
    EXPECT_FALSE(Opened());
}

TEST_F(ChooseYourRewardTest, WithNoAdPricedItemLeftThereIsNoAdOfferButTheCoinOfferWorks) {
    OwnAll(ECostType::Ads);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "fixed" : "random");
        // Round 0 starts with no counter and takes the fixed path. Writing 3 skips the remaining
        // fixed pairs, so round 1 takes the random path and its opening leaves 4.
        if (round == 1) Prefs::SetInt(ChooseYourRewardPopup::RewardAttemptKey, 3);
        Money(1000);
        Open();
        ASSERT_TRUE(popup_->rewardFree);
        EXPECT_EQ(popup_->rewardAds, nullptr);
        EXPECT_FALSE(UITestDriver::IsActive(popup_->rewardAdsBtn->gameObject()));
        EXPECT_EQ(Counter(), round == 0 ? 1 : 4);
        // Copied before the click, so the ownership check does not depend on what the popup holds
        // afterwards.
        const std::string item = popup_->rewardFree->MemberName();
        driver().Click(popup_->rewardFreeBtn->gameObject());
        EXPECT_EQ(Prefs::GetInt(item, -1), 2);
        CloseAll();
        // Outlasts the delayed close started by the purchase, so it cannot fall into the next
        // round's opening.
        StepSeconds(0.5f);
    }
}

TEST_F(ChooseYourRewardTest, TheDeclineShowsTwoSecondsAfterEachOpening) {
    Open();
    EXPECT_FALSE(LoseItShown());
    StepSeconds(1.f);
    popup_->CloseDirectly();
    Step();
    Open();
    // A delay left over from the first opening would end 1 s into this one, so a decline button
    // still hidden at 1.5 s proves it was cancelled. At 1.5 + 0.6 = 2.1 s the new delay has run
    // out.
    StepSeconds(1.5f);
    EXPECT_FALSE(LoseItShown()) << "the first opening's delay was dropped";
    StepSeconds(0.6f);
    EXPECT_TRUE(LoseItShown());
    const int inters = InterAsks();
    driver().Click(popup_->loseItBt->gameObject());
    EXPECT_EQ(InterAsks(), inters + 1);
    StepSeconds(0.35f);
    EXPECT_FALSE(Opened());
    EXPECT_EQ(Counter(), 2) << "each offer shown counts";
}

}  // namespace
