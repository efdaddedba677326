/*
 * Checks the hub's shop services: granting, equipping and reading skins and hats, listing what is
 * still to buy, and passing skill charges and coins on to the classes that hold them. Every test
 * works on the small catalogue built by ShopTest and on a new, hidden shop, so entries can be
 * picked by position and their prices are known. Results are read from stored keys (-1 absent, 1
 * bought, 2 equipped), from the congratulation popup and from log counts. A shop close runs a
 * frame after the equip that caused it, so the tests step before they count closes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Find.h"
#include "foundation/hub/GM.h"
#include "screens/shop/GM_SoData.h"
#include "screens/shop/ItemOwnership.h"
#include "tests/screens/shop/ShopFixture.h"

using namespace engine;
using shop_test::ShopTest;
using CatUtilities::CatSkinType;
using CatUtilities::HatType;
using State = ShopItem::State;

namespace {

// The hub's shop services over the test catalogue, with the shop made fresh and hidden.
class GM_SoDataTest : public ShopTest {
protected:
    void SetUp() override {
        ShopTest::SetUp();
        so_ = GM_SoData::TryGetInstance();
        ASSERT_NE(so_, nullptr);
        // The services and the new shop must share one catalogue, because a grant finds its entry
        // here and is then equipped through the shop.
        so_->shopDataSO = catalogue_;
        // Marks the default skin as already granted, so filling the skin tab adds neither
        // Skin_Default nor its one coin to what a test measures.
        Prefs::SetInt(UIShop::kHasSkinDefault, 1);
        NewShop();
        MakeLoadedBridge();
        closes_ = log().Count("pppppppp Close");  // the town's warm-up closed the shipped shop
    }
    int Closes() { return log().Count("pppppppp Close") - closes_; }
    GM_SoData* so_ = nullptr;
    int closes_ = 0;
};

TEST_F(GM_SoDataTest, TheHubHoldsItsShopServicesAndTheirCatalogues) {
    EXPECT_EQ(GM::Instant()->soData.Get(), so_);
    auto* shipped = FindObjectOfType<GM_SoData>();
    EXPECT_EQ(shipped, so_);
    ASSERT_NE(so_->skillDataSO.Get(), nullptr);
    EXPECT_EQ(so_->skillDataSO->name(), "SkillData");
}

TEST_F(GM_SoDataTest, AnUnlockedHatIsStoredShownAndEquipped) {
    const HatItemData& hat = catalogue_->hats.ts[3];
    // The entry is picked by position, so a change in the fixture's order stops the test here
    // rather than in a confusing later check.
    ASSERT_EQ(hat.type, HatType::HAT_7);
    so_->UnlockItem(&hat);
    EXPECT_EQ(Stored("HAT_7"), 2) << "stored Bought, then equipped through the shop";
    EXPECT_EQ(Stored("PlayerHat"), static_cast<int>(HatType::HAT_7));
    ASSERT_TRUE(CongratulationOpen());
    EXPECT_EQ(UITestDriver::SpriteOf(Congratulation()->rewardImage->gameObject()), "Sprites/Shop/HAT_7");
    EXPECT_FALSE(ui_->IsOpened<UIShop>()) << "the shop is neither opened nor closed";
    EXPECT_TRUE(log().Contains("HAT_7"));
    // A close would run a frame late, so its absence can be checked only after stepping.
    Step(2);
    EXPECT_EQ(Closes(), 0);

    // A second grant while the popup shows opens it again with the new picture.
    so_->UnlockItem(&catalogue_->skins.ts[2]);
    EXPECT_EQ(UITestDriver::SpriteOf(Congratulation()->rewardImage->gameObject()), "Sprites/Shop/Skin_2");
    EXPECT_EQ(log().Count("screen which is open: SkinCongratulationPopup(Clone)"), 2);
    EXPECT_EQ(Stored("Skin_2"), 2);
    EXPECT_EQ(Stored("HAT_7"), 2) << "skins and hats are independent";

    const int opens = log().Count("screen which is open: SkinCongratulationPopup(Clone)");
    so_->UnlockItem(nullptr);
    // The base item type is neither a skin nor a hat, so this covers an item that is present but
    // has no kind to grant.
    ShopItemData<> plain;
    so_->UnlockItem(&plain);
    EXPECT_EQ(log().Count("screen which is open: SkinCongratulationPopup(Clone)"), opens) << "no reward, or neither kind";
}

TEST_F(GM_SoDataTest, GrantsNeverDemoteAndAStrayStoredNumberReadsBuy) {
    struct Case {
        int stored;  // -1: absent
        State read;
        int afterGrant;
    };
    // The numbers 0 to 3 are the known states; 7 and -5 lie outside them and read as Buy. A grant
    // writes 1 only over Buy: 7 becomes 1, while 2 and 3 stay as they are.
    const Case cases[] = {{-1, State::Buy, 1}, {0, State::Buy, 1}, {1, State::Bought, 1}, {2, State::Equipped, 2},
                          {3, State::Selecting, 3}, {7, State::Buy, 1}, {-5, State::Buy, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        if (c.stored == -1) Prefs::DeleteKey("Skin_5");
        else Prefs::SetInt("Skin_5", c.stored);
        EXPECT_EQ(ItemOwnership::Read("Skin_5"), c.read);
        // The hub and ItemOwnership must agree on every number, or an item could look owned in one
        // place and for sale in another.
        EXPECT_EQ(so_->GetItemState(CatSkinType::Skin_5), c.read);
        so_->UnlockSkin(CatSkinType::Skin_5);
        EXPECT_EQ(Stored("Skin_5"), c.afterGrant);
    }
    EXPECT_TRUE(log().ContainsSubstring("'Skin_5' = 7"));

    // An equipped item reached by a reward stays equipped; the popup still opens and equips.
    Prefs::SetInt("Skin_1", 2);
    so_->UnlockItem(&catalogue_->skins.ts[1]);
    EXPECT_EQ(Stored("Skin_1"), 2);
    EXPECT_TRUE(CongratulationOpen());
    EXPECT_EQ(Stored("PlayerSkin"), static_cast<int>(CatSkinType::Skin_1));
}

TEST_F(GM_SoDataTest, ACatalogueWithoutTheEntryLogsTheTypeAndDoesNothing) {
    // The town's start may already have logged errors, so the count is taken as a difference. Each
    // of the five calls below adds one, the plain read included.
    const int errors = log().CountAtLevel(LogLevel::Error);
    EXPECT_EQ(so_->GetItemState(CatSkinType::Skin_9), State::Buy);
    so_->UnlockSkin(CatSkinType::Skin_9);
    so_->EquiptSkin(CatSkinType::Skin_9);
    so_->UnlockHat(HatType::HAT_18);
    so_->EquiptHat(HatType::HAT_18);
    EXPECT_EQ(log().CountAtLevel(LogLevel::Error) - errors, 5);
    EXPECT_TRUE(log().ContainsSubstring("no CatSkinType entry Skin_9"));
    EXPECT_TRUE(log().ContainsSubstring("no HatType entry HAT_18"));
    EXPECT_EQ(Stored("Skin_9"), -1);
    EXPECT_EQ(Stored("HAT_18"), -1);
    Step(2);
    EXPECT_EQ(Closes(), 0) << "nothing equipped, nothing closed";
}

TEST_F(GM_SoDataTest, EquippingThroughTheHubClosesTheHiddenShopAFrameLater) {
    // The skin is stored as bought first, so the change from 1 to 2 is the work of the equip
    // alone.
    Prefs::SetInt("Skin_1", 1);
    so_->EquiptSkin(CatSkinType::Skin_1);
    EXPECT_EQ(Stored("Skin_1"), 2);
    EXPECT_EQ(Stored("PlayerSkin"), static_cast<int>(CatSkinType::Skin_1));
    EXPECT_EQ(Closes(), 0);
    Step(2);
    EXPECT_EQ(Closes(), 1);
    EXPECT_EQ(GameManager::Instant()->gameState, GameState::GamePlay);
    EXPECT_FALSE(ui_->IsOpened<UIShop>());
}

TEST_F(GM_SoDataTest, TheItemsStillToBuyAreThoseInBuyWithACost) {
    auto names = [](const auto& list) {
        std::vector<std::string> out;
        for (const auto* e : list) out.push_back(e->MemberName());
        return out;
    };
    // Skin_Default costs -1 and the pack and event skins cost 0, so they are left out even though
    // they read Buy. Skins priced 100, 200 and 300 remain, in catalogue order.
    EXPECT_EQ(names(GM_SoData::GetAvailableItems(catalogue_->skins.Ts())),
              (std::vector<std::string>{"Skin_1", "Skin_2", "Skin_5"}));
    Prefs::SetInt("Skin_1", 1);
    Prefs::SetInt("Skin_2", 2);
    Prefs::SetInt("Skin_5", 9);  // a stray number reads Buy
    EXPECT_EQ(names(GM_SoData::GetAvailableItems(catalogue_->skins.Ts())), (std::vector<std::string>{"Skin_5"}));
    Prefs::SetInt("Skin_5", 1);
    EXPECT_TRUE(GM_SoData::GetAvailableItems(catalogue_->skins.Ts()).empty()) << "all bought or priced 0";
}

TEST_F(GM_SoDataTest, SkillChargesAndCoinsGoThroughTheirOwners) {
    SkillData* skills = so_->skillDataSO.Get();
    const int before = skills->GetCurrentSkillAmount(static_cast<int>(SkillType::Fire));
    so_->IncreateSkillUseTime(SkillType::Fire, 2);
    EXPECT_EQ(skills->GetCurrentSkillAmount(static_cast<int>(SkillType::Fire)) - before, 2);
    so_->AddFish(30);
    // The balance is read after three seconds of game time, so the check does not need the coins
    // to land at once.
    StepSeconds(3.f);
    EXPECT_EQ(Coins(), 30);
}

TEST_F(GM_SoDataTest, TheSkinCongratulationAsksForAnInterstitialAndClosesAThirdOfASecondLater) {
    AdsManager::Instant()->canShowInterAds = true;
    so_->UnlockItem(&catalogue_->hats.ts[0]);
    ASSERT_TRUE(CongratulationOpen());
    bool sound = false;
    // rfind with position 0 is a prefix test, so any clip whose name begins with SFX_Popup counts,
    // whatever follows.
    for (auto& e : AudioSystem::Current().recorder()->Starts()) sound |= e.clip.rfind("SFX_Popup", 0) == 0;
    EXPECT_TRUE(sound);
    EXPECT_EQ(log().Count("[Pelmar3rdLib]==> AdBridge Call Show Ad MRecs!"), 1);
    const int inters = log().Count("[Pelmar3rdLib]==> AdBridge Call Show Ad Inter!");
    driver().Click(driver().Find("UIManager/Screens/SkinCongratulationPopup(Clone)/Panel/Box/GetItButton"));
    EXPECT_EQ(log().Count("[Pelmar3rdLib]==> AdBridge Call Show Ad Inter!") - inters, 1);
    // The two waits bracket the delay: at 0.2 s the popup must still be open, and at 0.35 s, just
    // past a third of a second, it must be gone.
    StepSeconds(0.2f);
    EXPECT_TRUE(CongratulationOpen());
    StepSeconds(0.15f);
    EXPECT_FALSE(CongratulationOpen());
    EXPECT_FALSE(AdsManager::Instant()->bMrecShowing) << "its close hides the MREC";
}

}  // namespace
