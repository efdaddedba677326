/*
 * Plays the shop inside the running town: opening it, switching tabs, tapping cells, paying with
 * coins or an ad, and equipping from outside. Most tests use ShopTest's small catalogue on a store
 * without shop keys, while ShippedShopTest keeps what the town's own start left behind. The usual
 * path is to store some keys, open the shop, tap a cell and press the button it shows, then
 * compare the stored state, the balance, the popup and the log. Several tables run their cases on
 * one shop, so a later case starts from what an earlier one left.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Find.h"
#include "engine/services/AnalyticsService.h"
#include "screens/display/GamePlayUI.h"
#include "sdk/remote/FireBaseBridge.h"
#include "tests/screens/shop/ShopFixture.h"

using namespace engine;
using shop_test::ShopTest;
using BS = ButtonState::State;
using State = ShopItem::State;
using CatUtilities::CatSkinType;
using CatUtilities::HatType;

namespace {

// The shipped town and shop on a fresh install.
class ShippedShopTest : public ShopTest {
protected:
    // The flag is set in the constructor because SetUp reads it. With it off, the keys and the
    // coin from the town's first start are kept for the test to inspect.
    ShippedShopTest() { forgetShop_ = false; }
};

TEST_F(ShippedShopTest, TheTownsStartGrantsTheDefaultSkinOnceAndTheShopButtonOpensTheShop) {
    EXPECT_EQ(Stored("Skin_Default"), 2);
    // 40 is the number of Skin_Default, so the granted skin is also the one being worn.
    EXPECT_EQ(Stored("PlayerSkin"), 40);
    EXPECT_EQ(Stored(UIShop::kHasSkinDefault), 1);
    EXPECT_EQ(Coins(), 1) << "priced -1: one coin";
    // The default skin goes through as a grant, not a sale, so no purchase is reported.
    EXPECT_EQ(Sends("user_buy_skin"), 0);
    EXPECT_FALSE(CongratulationOpen()) << "priced -1: no congratulation";
    EXPECT_TRUE(log().Contains("pppppppp Close")) << "the warm-up closes it again";

    GameObject* button = driver().Find("UIManager/Screens/GamePlayUI(Clone)/TopPanel/ShopButton");
    ASSERT_NE(button, nullptr);
    driver().Click(button);
    EXPECT_TRUE(ui_->IsOpened<UIShop>());
    EXPECT_EQ(GameManager::Instant()->gameState, GameState::Shop);
    EXPECT_EQ(Coins(), 1) << "never granted again";
    EXPECT_EQ(ui_->GetUI<UIShop>()->shopType(), UIShop::ShopType::Skin) << "the skin tab is the first";
    // The close button's authored call is Close(0): the close runs a frame later.
    driver().Click(driver().Find("UIManager/Screens/UIShop(Clone)/Panel/CloseButton"));
    EXPECT_TRUE(ui_->IsOpened<UIShop>());
    Step(2);
    EXPECT_FALSE(ui_->IsOpened<UIShop>());
    EXPECT_EQ(GameManager::Instant()->gameState, GameState::GamePlay);
}

TEST_F(ShopTest, TheFirstFillingGrantsTheDefaultSkinOnceAndOnlyOnTheSkinTab) {
    // Swapping the tabs makes the first filling show hats, which separates "the shop was opened"
    // from "the skin tab was filled".
    OpenShop(/*hatTabFirst=*/true);
    EXPECT_EQ(shop().shopType(), UIShop::ShopType::Hat);
    EXPECT_FALSE(Prefs::HasKey(UIShop::kHasSkinDefault)) << "the grant waits for the skin tab";
    EXPECT_EQ(Stored("Skin_Default"), -1);
    EXPECT_EQ(Coins(), 0);
    EXPECT_TRUE(Prefs::HasKey(UIShop::kFirstOpenCreative)) << "stored in every build";

    shop().SelectBar(Tab(UIShop::ShopType::Skin));
    EXPECT_EQ(Stored("Skin_Default"), 2);
    EXPECT_EQ(Stored("PlayerSkin"), 40);
    EXPECT_EQ(Coins(), 1);
    EXPECT_EQ(Stored(UIShop::kHasSkinDefault), 1);
    EXPECT_EQ(Sends("user_buy_skin"), 0);
    EXPECT_EQ(Cell("Skin_Default")->state, State::Selecting) << "the equipped cell is selected";

    // Leaving and coming back fills the skin tab a second time. The stored flag must stop the
    // grant, or the balance would rise to 2.
    shop().SelectBar(Tab(UIShop::ShopType::Hat));
    shop().SelectBar(Tab(UIShop::ShopType::Skin));
    EXPECT_EQ(Coins(), 1) << "never tried again";
}

TEST_F(ShopTest, TheCreativeBuildBuysWhatTheBalanceAllowsOnTheFirstTabOnce) {
    // The flag has to be set before the shop opens, because the creative purchases are made during
    // the first filling.
    GameManager::Instant()->isCreativeBuild = true;
    Money(350);
    OpenShop();
    // The default skin twice (+1 each: the grant and the creative purchase), Skin_1 100,
    // Skin_2 200, the pack and event skins at 0; Skin_5 (300) is beyond the 52 left.
    EXPECT_EQ(Coins(), 350 + 2 - 100 - 200);
    // Each purchase equips its item and puts the one before it back to bought, so these four end
    // at 1 and only the last is at 2.
    for (const char* bought : {"Skin_Default", "Skin_1", "Skin_2", "Skin_3"}) EXPECT_EQ(Stored(bought), 1) << bought;
    EXPECT_EQ(Stored("Skin_4"), 2) << "the last one bought stays equipped";
    EXPECT_EQ(Stored("Skin_5"), -1);
    EXPECT_EQ(Stored("PlayerSkin"), static_cast<int>(CatSkinType::Skin_4));
    EXPECT_EQ(Stored("HAT_4"), -1) << "only the first tab";
    Step(2);
    EXPECT_FALSE(CongratulationOpen()) << "the creative build closes it at once";

    shop().SelectBar(Tab(UIShop::ShopType::Hat));
    // 1000 coins would cover the hats and Skin_5, so an unchanged balance after reopening shows
    // that the purchases did not run again.
    Money(1000);
    shop().CloseDirectly();
    ui_->OpenUI_Immediately<UIShop>();
    EXPECT_EQ(Coins(), 1000) << "never again";
    EXPECT_EQ(Stored("HAT_4"), -1);
    GameManager::Instant()->isCreativeBuild = false;
}

TEST_F(ShopTest, ATapSelectsEquipsOrShowsTheActionOfTheCostType) {
    // Without this flag the first filling would grant and equip Skin_Default, and the check below
    // that PlayerSkin stays absent would fail.
    Prefs::SetInt(UIShop::kHasSkinDefault, 1);
    Prefs::SetInt("HAT_6", 2);
    Prefs::SetInt("HAT_4", 1);
    OpenShop();
    shop().SelectBar(Tab(UIShop::ShopType::Hat));
    Step();
    ASSERT_EQ(shop().currentItem.Get(), Cell("HAT_6")) << "the stored equipped hat is selected";

    struct Case {
        const char* tap;
        int button;
        std::vector<std::pair<const char*, int>> stored;
        const char* playerHat;  // null: unchanged
    };
    // The order matters, as each tap starts from the state the previous one left. The first moves
    // the equipped mark from HAT_6 (2 to 1) to HAT_4 (1 to 2); the taps on unowned hats after it
    // must leave that pair alone.
    const Case cases[] = {
        {"HAT_4", int(BS::Done), {{"HAT_4", 2}, {"HAT_6", 1}}, "HAT_4"},   // a bought hat is equipped by one tap
        {"HAT_4", int(BS::Done), {{"HAT_4", 2}, {"HAT_6", 1}}, nullptr},   // a second tap changes nothing
        {"HAT_15", int(BS::Ads), {{"HAT_15", -1}, {"HAT_4", 2}}, nullptr},
        {"HAT_4", int(BS::Done), {{"HAT_4", 2}, {"HAT_6", 1}}, nullptr},   // the equipped hat is only selected
        {"HAT_9", int(BS::Other), {{"HAT_9", -1}}, nullptr},
        {"HAT_7", int(BS::Ads), {{"HAT_7", -1}}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tap);
        const int hatBefore = Stored("PlayerHat");
        Tap(c.tap);
        EXPECT_EQ(shop().currentItem.Get(), Cell(c.tap));
        // Selecting is what the cell shows, not what is stored: an equipped hat keeps its 2 and an
        // unowned one stays absent while selected.
        EXPECT_EQ(Cell(c.tap)->state, State::Selecting);
        EXPECT_EQ(ButtonShown(), c.button);
        EXPECT_EQ(UITestDriver::SpriteOf(shop().itemIcon->gameObject()), std::string("Sprites/Shop/") + c.tap);
        for (auto& [key, value] : c.stored) EXPECT_EQ(Stored(key), value) << key;
        // The expected number is looked up from the hat's name, so the table can hold names and
        // null can mean that the worn hat must not change.
        if (c.playerHat) EXPECT_EQ(Stored("PlayerHat"), static_cast<int>(*engine::MetaOf<HatType>().ValueOf(c.playerHat)));
        else EXPECT_EQ(Stored("PlayerHat"), hatBefore);
    }
    EXPECT_EQ(Cell("HAT_6")->state, State::Bought) << "a cell left returns to its stored state";
    EXPECT_EQ(Stored("PlayerSkin"), -1) << "skins and hats are independent";
    // A click may be found in the analytics service or as a log line, so both counts are added.
    // The six taps must give six in total, repeated taps on the same hat included.
    EXPECT_EQ(eng().Module<AnalyticsService>().Count("user_click") + log().Count("[Pelmar3rdLib]==> LogEvent user_click <=="),
              static_cast<size_t>(std::size(cases)))
        << "one click event per tap";

    // The skin tab, by cost type of the entries still to buy.
    shop().SelectBar(Tab(UIShop::ShopType::Skin));
    Step();
    // Skin_Default has no stored state here, since the grant was suppressed above, yet its free
    // cost type shows Done rather than a price button.
    const std::pair<const char*, BS> byCost[] = {
        {"Skin_Default", BS::Done}, {"Skin_1", BS::Buy}, {"Skin_2", BS::Ads}, {"Skin_3", BS::Other}, {"Skin_4", BS::Other}};
    for (auto& [skin, button] : byCost) {
        Tap(skin);
        EXPECT_EQ(ButtonShown(), int(button)) << skin;
    }
    // The entry is changed in place under a cell that is already filled. A cost type with no
    // button of its own must throw, not leave the previous button showing.
    catalogue_->skins.ts[5].eCostType = static_cast<ECostType>(9);
    EXPECT_THROW(shop().SelectItem(Cell("Skin_5"), true), std::out_of_range);
}

TEST_F(ShopTest, ACoinPurchaseNeedsTheWholePriceOpensTheCongratulationAndReportsItsTab) {
    MakeLoadedBridge();
    Prefs::SetInt(UIShop::kHasSkinDefault, 1);
    // The default skin starts out equipped, so the end of the test can check that buying another
    // one puts it back to bought.
    Prefs::SetInt("Skin_Default", 2);
    OpenShop();
    Step();
    struct Case {
        UIShop::ShopType tab;
        const char* item;
        int balance;
        bool bought;
        const char* event;
    };
    // 99 and 100 test both sides of Skin_1's price of 100. The refused attempt comes first because
    // the item must still be unowned for the second one; the hat then repeats the sale on the
    // other tab.
    const Case cases[] = {
        {UIShop::ShopType::Skin, "Skin_1", 99, false, nullptr},
        {UIShop::ShopType::Skin, "Skin_1", 100, true, "user_buy_skin"},
        {UIShop::ShopType::Hat, "HAT_6", 100, true, "user_buy_decor"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.item) + " with " + std::to_string(c.balance));
        shop().SelectBar(Tab(c.tab));
        Step();
        // The notice from a refused purchase would still be showing in the next case and make its
        // check fail, so it is hidden by hand.
        shop().notEnoughCoin->SetActive(false);
        Money(c.balance);
        Tap(c.item);
        ASSERT_EQ(ButtonShown(), int(BS::Buy));
        // Both counts are taken before the click, so each case can show that its own tab's event
        // rose by one and the other tab's did not.
        const int skinSends = Sends("user_buy_skin"), hatSends = Sends("user_buy_decor");
        driver().Click(shop().getItBtn->gameObject());
        // Balance and price are equal in the cases that buy, so a sale leaves exactly 0 and a
        // refusal leaves the balance whole.
        EXPECT_EQ(Coins(), c.bought ? 0 : c.balance);
        EXPECT_EQ(Stored(c.item), c.bought ? 2 : -1);
        EXPECT_EQ(CongratulationOpen(), c.bought);
        EXPECT_EQ(UITestDriver::IsActive(shop().notEnoughCoin.Get()), !c.bought);
        EXPECT_EQ(Sends("user_buy_skin") - skinSends, c.event && std::string(c.event) == "user_buy_skin" ? 1 : 0);
        EXPECT_EQ(Sends("user_buy_decor") - hatSends, c.event && std::string(c.event) == "user_buy_decor" ? 1 : 0);
        if (c.bought) {
            EXPECT_EQ(UITestDriver::SpriteOf(Congratulation()->rewardImage->gameObject()), std::string("Sprites/Shop/") + c.item);
            EXPECT_EQ(ButtonShown(), int(BS::Done));
            // The popup is closed at once so that the next case sees only a popup it opened
            // itself.
            Congratulation()->CloseDirectly();
        }
    }
    EXPECT_EQ(Stored("Skin_Default"), 1) << "the old skin is left bought";
    EXPECT_EQ(Stored("PlayerSkin"), static_cast<int>(CatSkinType::Skin_1));
    EXPECT_EQ(Stored("PlayerHat"), static_cast<int>(HatType::HAT_6));
    // The notice hides itself after 2 s; the shop never hides it.
    shop().notEnoughCoin->SetActive(true);
    StepSeconds(2.1f);
    EXPECT_FALSE(UITestDriver::IsActive(shop().notEnoughCoin.Get()));

    shop().currentItem = nullptr;
    shop().BuyButton();
    EXPECT_TRUE(log().Contains("No item selected to buy."));

    // The analytics table: the item's name with its id.
    for (int i = 0; i < 600 && !FindObjectOfType<QUAV::FireBaseBridge>()->isFetchDOne(); ++i) Step();
    // The journal is read only after the fetch is done and a few steps have passed, since events
    // sent before that may not have reached it yet.
    Step(3);
    bool seen = false;
    for (const AnalyticsEvent& e : eng().Module<AnalyticsService>().Journal())
        if (e.name == "user_buy_decor" && e.Find("HAT_6") && e.Find("HAT_6")->Text() == "0") seen = true;
    EXPECT_TRUE(seen);
}

TEST_F(ShopTest, AnAdUnlockGrantsOnlyTheFirstWatchedOfARequestToTheCellAskedForAndTakesNoCoins) {
    Prefs::SetInt(UIShop::kHasSkinDefault, 1);
    Prefs::SetInt("Skin_Default", 2);
    OpenShop();
    Step();
    Money(50);
    GameObject* adsButton = shop().adsBtn->gameObject();
    // The buttons are looked up on every call because the simulated ad appears only when it is
    // shown.
    auto rewarded = [this](const std::string& button) { return driver().Find("Rewarded(Clone)/Panel/" + button); };
    struct Case {
        const char* name;
        std::function<void()> play;
        bool grants;
    };
    // The first two cases have nothing to press: their outcome comes from the preparation in the
    // loop, which is chosen by position and by the name's prefix. The granting case must stay
    // last, because the others expect Skin_2 to be unowned.
    const Case cases[] = {
        {"None: not loaded", [] {}, false},
        {"Interupt: the show failed", [] {}, false},
        {"Closed without the reward", [&] { driver().Click(rewarded("Close")); }, false},
        {"Watched twice in one request", [&] {
             shop().SelectItem(Cell("Skin_1"), true);  // the grant still goes to the cell asked for
             driver().Click(rewarded("Reward"));
             driver().Click(rewarded("Reward"));
         }, true},
    };
    bool made = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = c.name;
        // The first case asks one step after the bridge is made, before the rewarded unit has had
        // time to load.
        if (!made) {
            MakeBridge();
            Watch(QUAV::AD_TYPE::Reward);
            Step();
            made = true;
        } else if (name.rfind("Interupt", 0) == 0) {
            // The unit is given time to load first, and only then are the draws replaced by a
            // single 0, so that the failure falls on the show and not on the load.
            StepSeconds(1.2f);
            draws().ClearScript();
            draws().Script({0});
        } else {
            // The draws go back to ones, and the longer wait lets a new ad load after the previous
            // request.
            draws().ClearScript();
            draws().Script(std::vector<int>(2000, 1));
            StepSeconds(2.5f);
        }
        Tap("Skin_2");
        ASSERT_EQ(ButtonShown(), int(BS::Ads));
        driver().Click(adsButton);
        Step(2);
        c.play();
        Step(2);
        // Skin_2 is checked in every case, and Skin_1 right after it, because in the last case
        // Skin_1 is the selected cell when the reward arrives and must get nothing.
        EXPECT_EQ(Stored("Skin_2"), c.grants ? 2 : -1);
        EXPECT_EQ(Stored("Skin_1"), -1);
        EXPECT_EQ(Coins(), 50) << "an ad unlock takes no coins";
        EXPECT_EQ(CongratulationOpen(), c.grants);
        // This is the total for the whole test, so it shows both that the second press reported
        // nothing and that the failed requests before it reported no sale.
        if (c.grants) { EXPECT_EQ(Sends("user_buy_skin"), 1); }
        // An ad or popup left open would carry over into the next case, so whatever is still
        // showing is closed.
        if (rewarded("Close") && UITestDriver::IsActive(rewarded("Close"))) driver().Click(rewarded("Close"));
        if (CongratulationOpen()) Congratulation()->CloseDirectly();
        Step();
    }
    auto failed = EventsOf(QUAV::AdUnitEvent::OnShowFailed);
    ASSERT_FALSE(failed.empty());
    EXPECT_EQ(failed[0].Text(2), "Shop Skins: Skin_2") << "the placement names the cell";

    // No selected cell: the warning and no request.
    const int asks = log().Count("[Pelmar3rdLib]==> AdBridge Call Show Ad Reward!");
    shop().currentItem = nullptr;
    shop().AdsBtn();
    EXPECT_TRUE(log().Contains("No item selected to buy."));
    EXPECT_EQ(log().Count("[Pelmar3rdLib]==> AdBridge Call Show Ad Reward!"), asks);

    // The creative shortcut grants at once.
    AdsManager::Instant()->isCreative = true;
    Money(0);
    // Skin_5 costs 300 coins and the balance is 0, so neither the price nor the cost type can hold
    // up the grant. AdsBtn is called directly because the tap would not show the ads button for a
    // coin item.
    Tap("Skin_5");
    shop().AdsBtn();
    EXPECT_EQ(Stored("Skin_5"), 2);
    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(log().Count("[Pelmar3rdLib]==> AdBridge Call Show Ad Reward!"), asks);
    AdsManager::Instant()->isCreative = false;
}

TEST_F(ShopTest, EquippingFromElsewhereFindsTheTabAndCellOrWarnsAndTheShopClosesOrRedresses) {
    Prefs::SetInt(UIShop::kHasSkinDefault, 1);
    Prefs::SetInt("HAT_7", 1);
    NewShop();
    AdsManager::Instant()->canShowInterAds = true;
    MakeLoadedBridge();
    struct Case {
        const char* name;
        bool dropHatTab;
        int id;
        const char* warning;
        int stored;
    };
    // HAT_7 is the fourth hat, so its id is 3; 42 matches no entry. When the tab or the id is
    // missing, the stored 1 must remain.
    const Case cases[] = {
        {"found", false, 3, nullptr, 2},
        {"tab missing", true, 3, "ShopBar not found for item type: Hat", 1},
        {"id missing", false, 42, "ShopItem with Type 'Hat' not found in the pool.", 1},
    };
    // The same three cases run through both ways of equipping. They store the same result but
    // differ in the warning's wording and in whether the shop is then closed.
    for (bool fromReward : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (fromReward ? " from a reward" : ""));
            // A fresh shop each time keeps a removed tab, and cells made by an earlier case, out
            // of the next one.
            NewShop();
            Prefs::SetInt("HAT_7", 1);
            // The skin tab comes first, so cutting the list to one entry removes the hat tab.
            if (c.dropHatTab) shop().shopBars.resize(1);
            const int closes = log().Count("pppppppp Close");
            const int inters = log().Count("[Pelmar3rdLib]==> AdBridge Call Show Ad Inter!");
            if (fromReward) {
                // The entry is copied, so giving it a wrong id leaves the catalogue unchanged for
                // later cases.
                ShopItemData<HatType> reward = catalogue_->hats.ts[3];
                reward.id = c.id;
                shop().EquipItemFromReward(reward);
            } else {
                shop().EquipItem(UIShop::ShopType::Hat, c.id);
            }
            EXPECT_EQ(Stored("HAT_7"), c.stored);
            if (c.warning) {
                // The direct call names the tab in its warning, while the reward call names the
                // item. "ShopBar not found for item type: Hat" thus becomes "ShopBar not found for
                // item type: HAT_7".
                const std::string expected = fromReward ? std::string(c.warning).replace(std::string(c.warning).find("Hat"), 3, "HAT_7")
                                                        : std::string(c.warning);
                EXPECT_TRUE(log().Contains(expected)) << expected;
            }
            EXPECT_FALSE(ui_->IsOpened<UIShop>()) << "a hidden shop stays hidden";
            Step(2);
            // The direct call closes the shop even when the tab or the item was not found, so the
            // expected count does not depend on the case.
            EXPECT_EQ(log().Count("pppppppp Close") - closes, fromReward ? 0 : 1) << "the close runs a frame later, also hidden";
            // The interstitial request goes with the close: one for a direct equip, none for a
            // reward.
            EXPECT_EQ(log().Count("[Pelmar3rdLib]==> AdBridge Call Show Ad Inter!") - inters, fromReward ? 0 : 1);
            EXPECT_EQ(GameManager::Instant()->gameState, GameState::GamePlay);
        }
    }
}

TEST_F(ShopTest, ACellShowsThePriceOfItsCostTypeAndAnOwnedCellHidesIt) {
    Prefs::SetInt(UIShop::kHasSkinDefault, 1);
    OpenShop();
    Step();
    struct Case {
        const char* item;
        bool cost, coin, ad;
        const char* text;
    };
    // Only the coin item shows a number. Skin_2 has a price of 200 in the catalogue but shows just
    // the ad mark, and pack and event skins show a word without the coin picture.
    const Case cases[] = {
        {"Skin_Default", false, false, false, nullptr},
        {"Skin_1", true, true, false, "100"},
        {"Skin_2", false, false, true, nullptr},
        {"Skin_3", true, false, false, "Package"},
        {"Skin_4", true, false, false, "Event"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        ShopItem* cell = Cell(c.item);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(UITestDriver::SpriteOf(cell->icon->gameObject()), std::string("Sprites/Shop/") + c.item);
        EXPECT_EQ(cell->costHolder->activeSelf(), c.cost);
        EXPECT_EQ(cell->_imgFish->gameObject()->activeSelf(), c.coin);
        EXPECT_EQ(cell->adsHolder->activeSelf(), c.ad);
        if (c.text) { EXPECT_EQ(UITestDriver::TextOf(cell->textCost->gameObject()), c.text); }
        // The state objects are indexed by state, 0 for Buy and 1 for Bought. Even the default
        // skin is in Buy here, as nothing was stored for it.
        EXPECT_TRUE(cell->stateObjects[0]->activeSelf()) << "Buy";
    }
    ShopItem* cell = Cell("Skin_1");
    // The state is set on the cell alone, without storing anything, to show that the price and the
    // ad mark follow the cell's own state.
    cell->SetState(State::Bought);
    EXPECT_FALSE(cell->costHolder->activeSelf());
    EXPECT_FALSE(cell->adsHolder->activeSelf());
    EXPECT_TRUE(cell->stateObjects[1]->activeSelf());
    EXPECT_FALSE(cell->stateObjects[0]->activeSelf());

    // Filling a cell from an entry with an unknown cost type must throw, just as selecting one
    // does.
    catalogue_->skins.ts[1].eCostType = static_cast<ECostType>(7);
    EXPECT_THROW(cell->SetData(0, catalogue_->skins.ts[1], &shop()), std::out_of_range);

    EXPECT_EQ(UIShop::GetShopTypeFromEnum(HatType::HAT_3), UIShop::ShopType::Hat);
    EXPECT_EQ(UIShop::GetShopTypeFromEnum(CatSkinType::Skin_3), UIShop::ShopType::Skin);
    try {
        // A default-made item type holds neither a skin nor a hat. The error is caught by hand
        // because its text is checked too, and the line after this call fails the test if nothing
        // was thrown.
        UIShop::GetShopTypeFromEnum(ShopItem::ItemType{});
        ADD_FAILURE() << "no error";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Unknown item type");
    }
}

}  // namespace
