#pragma once
#include <string>
#include <vector>

#include "engine/content/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/UITestDriver.h"
#include "foundation/data/UserData.h"
#include "foundation/state/GameManager.h"
#include "foundation/ui/UIManager.h"
#include "screens/ads/AdsManager.h"
#include "screens/rewards/SkinCongratulationPopup.h"
#include "screens/shop/ButtonState.h"
#include "screens/shop/ShopBar.h"
#include "screens/shop/UIShop.h"
#include "tests/sdk/AdBridgeFixture.h"

namespace shop_test {

using CatUtilities::CatSkinType;
using CatUtilities::HatType;

// The shipped town (its start has opened and closed the shipped shop once) and, per test, a
// fresh shop made from the shipped template over a small catalogue, on a store without any
// shop key. The ad bridge is made by the tests that need it.
class ShopTest : public testing_support::AdBridgeTest {
protected:
    void SetUp() override {
        AdBridgeTest::SetUp();
        draws().Script(std::vector<int>(2000, 1));
        ASSERT_TRUE(engine::SceneManager::LoadScene("BaseScene"));
        Step(2);
        ui_ = UIManager::Instant();
        catalogue_ = engine::DataAsset::CreateInstance<ShopData>();
        Skin(CatSkinType::Skin_Default, ECostType::Free, -1);
        Skin(CatSkinType::Skin_1, ECostType::Money, 100);
        Skin(CatSkinType::Skin_2, ECostType::Ads, 200);
        Skin(CatSkinType::Skin_3, ECostType::Pack, 0);
        Skin(CatSkinType::Skin_4, ECostType::Event, 0);
        Skin(CatSkinType::Skin_5, ECostType::Money, 300);
        Hat(HatType::HAT_6, ECostType::Money, 100);
        Hat(HatType::HAT_15, ECostType::Ads, 150);
        Hat(HatType::HAT_4, ECostType::Money, 50);
        Hat(HatType::HAT_7, ECostType::Ads, 200);
        Hat(HatType::HAT_9, ECostType::Pack, 0);
        if (forgetShop_) {
            ForgetShop();
            Money(0);
        }
    }

    void Skin(CatSkinType t, ECostType cost, int price) { Entry(catalogue_->skins.ts, t, cost, price); }
    void Hat(HatType t, ECostType cost, int price) { Entry(catalogue_->hats.ts, t, cost, price); }
    template <class T>
    static void Entry(std::vector<ShopItemData<T>>& list, T t, ECostType cost, int price) {
        ShopItemData<T> e;
        e.id = static_cast<int>(list.size());
        e.type = t;
        e.eCostType = cost;
        e.cost = price;
        e.icon = engine::Resources::Load<engine::Sprite>("Sprites/Shop/" + engine::EnumName(t));
        list.push_back(e);
    }

    // Every key the shop stores, gone.
    static void ForgetShop() {
        for (const char* k : {UIShop::kHasSkinDefault, UIShop::kFirstOpenCreative, "PlayerSkin", "PlayerHat"})
            engine::Prefs::DeleteKey(k);
        for (CatSkinType t : engine::EnumValues<CatSkinType>()) engine::Prefs::DeleteKey(engine::EnumName(t));
        for (HatType t : engine::EnumValues<HatType>()) engine::Prefs::DeleteKey(engine::EnumName(t));
    }
    static void Money(int coins) { UserData::Ins()->SetIntData(UserData::Key_Money, UserData::Ins()->money, coins); }
    static int Coins() { return UserData::Ins()->money; }
    static int Stored(const std::string& key) { return engine::Prefs::GetInt(key, -1); }

    // A new shop from the shipped template over the test catalogue, not yet created (its
    // creation runs at its first showing); UIManager hands it out from now on.
    UIShop* NewShop(bool hatTabFirst = false) {
        UIShop* shipped = ui_->GetUI<UIShop>();
        auto* tmpl = static_cast<UIShop*>(ui_->uiCanvasPrefab.at(typeid(UIShop)).Get());
        UIShop* made = engine::GameObject::Instantiate(tmpl, ui_->CanvasParentTF.Get());
        made->data = catalogue_;
        if (hatTabFirst) std::swap(made->shopBars[0], made->shopBars[1]);
        ui_->uiCanvas[typeid(UIShop)] = made;
        engine::Object::Destroy(shipped->gameObject());
        shop_ = made;
        return made;
    }
    // A fresh shop, opened as the display's button does.
    UIShop* OpenShop(bool hatTabFirst = false) {
        NewShop(hatTabFirst);
        ui_->OpenUI_Immediately<UIShop>();
        return shop_;
    }
    UIShop& shop() { return *shop_; }
    ShopBar* Tab(UIShop::ShopType t) {
        for (auto& b : shop_->shopBars)
            if (b && b->Type() == t) return b.Get();
        return nullptr;
    }
    // The shown cell of an item.
    ShopItem* Cell(const std::string& member) {
        for (ShopItem* c : shop_->miniPool.Ts())
            if (c && c->gameObject()->activeSelf() && c->MemberName() == member) return c;
        return nullptr;
    }
    void Tap(const std::string& member) {
        ShopItem* c = Cell(member);
        ASSERT_NE(c, nullptr) << member;
        driver().Click(c->gameObject());
    }
    int ButtonShown() { return shop_->buttonState->Shown(); }
    bool CongratulationOpen() { return ui_->IsOpened<SkinCongratulationPopup>(); }
    SkinCongratulationPopup* Congratulation() { return ui_->GetUI<SkinCongratulationPopup>(); }
    void MakeLoadedBridge() {
        MakeBridge();
        Step();
        StepSeconds(1.1f);
    }
    int Sends(const std::string& event) { return log().Count("[Pelmar3rdLib] ==> call LogEventWithParameter " + event); }

    bool forgetShop_ = true;
    UIManager* ui_ = nullptr;
    ShopData* catalogue_ = nullptr;
    UIShop* shop_ = nullptr;
};

}  // namespace shop_test
