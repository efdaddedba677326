/*
 * Runs the shop screen from filling a tab to buying and equipping. SelectBar fills pooled cells
 * from the catalogue and reads each item's stored ownership; SelectItem then makes one cell
 * current and picks the button to offer. A coin purchase and an ad unlock meet in BuySuccessItem,
 * which grants the item and passes it to EquipButton. EquipButton writes both the ownership store
 * and UserData, and Redress makes the player's cat put its clothes on afresh. EnsureCreated has to
 * run before the pool or the tabs are used, so the entry points call it themselves.
 */
#include "screens/shop/UIShop.h"

#include <stdexcept>

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RunSummary.h"
#include "engine/core/TypeRegistry.h"
#include "engine/storage/Prefs.h"
#include "foundation/data/MoneySystem.h"
#include "foundation/data/UserData.h"
#include "foundation/state/GameManager.h"
#include "foundation/ui/UIManager.h"
#include "gameplay/level/LevelManager.h"
#include "gameplay/player/Player.h"
#include "screens/RewardedAd.h"
#include "screens/ads/AdsManager.h"
#include "screens/rewards/SkinCongratulationPopup.h"
#include "screens/shop/ButtonState.h"
#include "screens/shop/ShopBar.h"
#include "sdk/remote/FireBaseBridge.h"

ENGINE_REGISTER_TYPE(UIShop, UICanvas, "UIShop");

namespace {

// The equipped skin and hat on the headless summary line.
const bool kSummaryFields = [] {
    auto user = []() -> UserData* {
        return engine::Engine::TryCurrent() && GameManager::TryGetInstance() ? UserData::Ins() : nullptr;
    };
    engine::RunSummary::AddField("skin", [user] {
        UserData* d = user();
        return d ? engine::EnumName(d->playerSkin) : std::string("none");
    });
    engine::RunSummary::AddField("hat", [user] {
        UserData* d = user();
        return d ? engine::EnumName(d->playerHat) : std::string("none");
    });
    return true;
}();

}  // namespace

UIShop::ShopType UIShop::shopType() const {
    ShopBar* bar = currentBar.Get();
    return bar ? bar->Type() : ShopType::Hat;
}

void UIShop::Awake() { EnsureCreated(); }

void UIShop::EnsureCreated() {
    if (created_) return;
    // Set before the work, because SelectBar below calls EnsureCreated again and would otherwise
    // recurse without end.
    created_ = true;
    if (ShopItem* cell = prefab.Get()) miniPool.OnInit(cell, kPoolSize, content.Get());
    else engine::Log::Error("UIShop on '{}': no cell template (prefab)", gameObject()->name());
    for (auto& bar : shopBars)
        if (ShopBar* b = bar.Get()) b->SetShop(this);
    if (!shopBars.empty()) SelectBar(shopBars[0].Get());
}

void UIShop::Open() {
    gameObject()->SetActive(true);
    EnsureCreated();
    // Filling the first tab on every open reads ownership again, so items gained while the shop
    // was closed show their present state.
    if (!shopBars.empty()) SelectBar(shopBars[0].Get());
    if (GameManager* gm = GameManager::TryGetInstance()) gm->ChangeState(GameState::Shop);
    engine::Log::Info("pppppppp Open");
}

void UIShop::CloseDirectly() {
    UICanvas::CloseDirectly();
    engine::Log::Info("pppppppp Close");
    if (GameManager* gm = GameManager::TryGetInstance()) gm->ChangeState(GameState::GamePlay);
    AdsManager::Instant()->ShowInterAds();
    Redress();
}

// Static because it needs only the level's player, not the shop. Closing the shop and equipping a
// reward both end here.
void UIShop::Redress() {
    LevelManager* levels = LevelManager::TryGetInstance();
    Player* cat = levels ? levels->Player() : nullptr;
    if (!cat) {
        engine::Log::Warning("UIShop: no LevelManager with a player to re-dress");
        return;
    }
    cat->TakeOffClothes();
    cat->OnTakeClothsData();
    cat->WearClothes();
}

void UIShop::SelectBar(ShopBar* shopBar) {
    if (!shopBar) return;
    EnsureCreated();
    if (ButtonState* b = buttonState.Get()) b->SetState(ButtonState::State::Done);
    if (ShopBar* old = currentBar.Get()) old->Active(false);
    currentBar = shopBar;
    shopBar->Active(true);

    miniPool.Collect();
    // The collected cells are about to show other items. A reference kept from the old tab would
    // make EquipButton store Bought under the name of whatever item that cell holds now. Clearing
    // it also leaves the other tab's equipped item alone, so one hat and one skin can be equipped
    // together.
    itemEquiped = nullptr;
    ShopData* catalogue = data.Get();
    if (!catalogue) {
        engine::Log::Error("UIShop on '{}': no catalogue (data)", gameObject()->name());
        return;
    }
    auto fill = [this](const auto& entries) {
        const bool creative = GameManager::TryGetInstance() && GameManager::TryGetInstance()->isCreativeBuild;
        for (size_t i = 0; i < entries.size(); ++i) {
            // This must stay a reference: SetData keeps the entry's address in the cell, and a
            // local copy would be gone after this pass of the loop.
            const auto& entry = entries[i];
            ShopItem* cell = miniPool.Spawn();
            if (!cell) return;
            const ShopItem::State stored = GetState(entry.type);
            cell->SetData(static_cast<int>(i), entry, this);
            // Named after its item, so scripted runs and the ad placement can tell cells apart.
            cell->gameObject()->SetName(entry.MemberName());
            // Follows SetData, so the price it has just shown is hidden again for an owned item.
            cell->SetState(stored);
            if (stored == ShopItem::State::Equipped) {
                SelectItem(cell, false);
                itemEquiped = cell;
            }
            // The first-run grant uses the ordinary purchase path, which acts on currentItem, so
            // the cell is made current first. The key then stops later fillings from repeating it.
            if (!engine::Prefs::HasKey(kHasSkinDefault) && entry.MemberName() == "Skin_Default") {
                currentItem = cell;
                BuyButton();
                engine::Prefs::SetInt(kHasSkinDefault, 1);
            }
            if (creative && !engine::Prefs::HasKey(kFirstOpenCreative)) {
                currentItem = cell;
                BuyButton();
            }
        }
    };
    switch (shopBar->Type()) {
    case ShopType::Skin: fill(catalogue->skins.Ts()); break;
    case ShopType::Hat: fill(catalogue->hats.Ts()); break;
    default: return;
    }
    // Written after the whole filling, so a creative build tries to buy each entry of the first
    // filled tab; setting it inside the loop would stop after one. Other builds write the key too.
    engine::Prefs::SetInt(kFirstOpenCreative, 1);
}

ShopItem::State UIShop::GetState(const ShopItem::ItemType& t) {
    if (auto* h = std::get_if<CatUtilities::HatType>(&t)) return GetState(*h);
    if (auto* s = std::get_if<CatUtilities::CatSkinType>(&t)) return GetState(*s);
    return ShopItem::State::Buy;
}

// Makes the cell current and offers the button that fits its state and cost type. Clicking a
// Bought cell goes through EquipButton, which calls back here with canAutoEquip false and the
// state Equipped, so the nesting ends after one level. Clicking the current cell again finds
// Selecting and leaves the buttons unchanged.
void UIShop::SelectItem(ShopItem* item, bool canAutoEquip) {
    if (!item) return;
    // Selecting has overwritten the old cell's own state, so its ownership is read back from the
    // store.
    if (ShopItem* old = currentItem.Get(); old && old != item) old->SetState(GetState(old->Type));
    currentItem = item;
    ButtonState* buttons = buttonState.Get();
    auto show = [buttons](ButtonState::State s) {
        if (buttons) buttons->SetState(s);
    };
    switch (item->state) {
    case ShopItem::State::Equipped: show(ButtonState::State::Done); break;
    case ShopItem::State::Bought:
        show(ButtonState::State::Done);
        if (canAutoEquip) EquipButton();
        break;
    case ShopItem::State::Selecting: break;
    case ShopItem::State::Buy: {
        const ECostType cost = item->data ? item->data->eCostType : ECostType::Free;
        switch (cost) {
        case ECostType::Free: show(ButtonState::State::Done); break;
        case ECostType::Money: show(ButtonState::State::Buy); break;
        case ECostType::Ads: show(ButtonState::State::Ads); break;
        case ECostType::Pack:
        case ECostType::Event: show(ButtonState::State::Other); break;
        default:
            throw std::out_of_range(fmt::format("UIShop: cost type {} is outside ECostType", static_cast<int>(cost)));
        }
        break;
    }
    }
    ShopItem* current = currentItem.Get();
    if (!current) return;
    // Selecting is only set on the cell and not written to the store, which still holds the item's
    // real ownership.
    current->SetState(ShopItem::State::Selecting);
    if (itemIcon) itemIcon->SetSprite(current->Icon() ? current->Icon()->sprite() : nullptr);
}

// Moves the equipped mark to the current cell. If hat A is equipped and B is current, A becomes
// Bought and B Equipped, on the cells and in the store alike. Ownership is not checked here, so
// callers must pass only items the player may wear.
void UIShop::EquipButton() {
    ShopItem* current = currentItem.Get();
    if (!current) return;
    if (ShopItem* old = itemEquiped.Get(); old && old != current) {
        old->SetState(ShopItem::State::Bought);
        ItemOwnership::Store(old->MemberName(), ShopItem::State::Bought);
    }
    const std::string name = current->MemberName();
    ItemOwnership::Store(name, ShopItem::State::Equipped);
    // Must come before the SelectItem call below, which chooses the button from this state.
    current->SetState(ShopItem::State::Equipped);
    UserData* user = UserData::Ins();
    if (auto* skin = std::get_if<CatUtilities::CatSkinType>(&current->Type)) {
        engine::Log::Info(name);
        // PlayerViewShop dresses from these UserData fields, not from the ownership store, so both
        // have to be written.
        if (user) user->SetEnumData(UserData::Key_Player_Skin, user->playerSkin, *skin);
    } else if (auto* hat = std::get_if<CatUtilities::HatType>(&current->Type)) {
        engine::Log::Info(name);
        if (user) user->SetEnumData(UserData::Key_Player_Hat, user->playerHat, *hat);
    }
    itemEquiped = current;
    SelectItem(current, false);
}

void UIShop::BuyButton() {
    ShopItem* current = currentItem.Get();
    if (!current || !current->data) {
        engine::Log::Warning("No item selected to buy.");
        return;
    }
    UserData* user = UserData::Ins();
    // Without UserData the player counts as having 0 coins: an entry costing 0 still goes through,
    // while one costing 100 brings up the notice.
    const int money = user ? user->money : 0;
    if (money >= current->data->cost) {
        BuySuccessItem(current, true);
    } else if (engine::GameObject* notice = notEnoughCoin.Get(); notice && !notice->activeSelf()) {
        notice->SetActive(true);
    }
}

// Completes both kinds of purchase. With payCoins, an entry costing 300 passes -300 to AddMoney;
// an ad unlock skips that step. The item is granted and marked Bought before EquipButton raises it
// to Equipped.
void UIShop::BuySuccessItem(ShopItem* item, bool payCoins) {
    const ShopItemData<>* entry = item->data;
    if (!entry) return;
    if (entry->cost != -1) {
        SkinCongratulationPopup* popup = UIManager::Instant()->OpenUI_Immediately<SkinCongratulationPopup>();
        popup->SetRewardImage(item->Icon() ? item->Icon()->sprite() : nullptr);
    }
    // An ad unlock is paid by the ad: only a coin purchase takes the cost.
    if (payCoins) MoneySystem::Instant()->AddMoney(-entry->cost, false);
    const std::string name = item->MemberName();
    ItemOwnership::Grant(name);
    item->SetState(ShopItem::State::Bought);
    // EquipButton works on currentItem, and after an ad the player may have selected another cell
    // in the meantime.
    currentItem = item;
    EquipButton();
    const bool skin = std::holds_alternative<CatUtilities::CatSkinType>(item->Type);
    // The default skin comes from the first-run grant in SelectBar, so it is kept out of the
    // purchase events.
    if (skin && name == "Skin_Default") return;
    QUAV::FireBaseBridge::Instant()->LogEventWithParameterAsync(skin ? "user_buy_skin" : "user_buy_decor",
                                                               QUAV::EventTable{{name, int64_t{entry->id}}});
}

void UIShop::AdsBtn() {
    ShopItem* current = currentItem.Get();
    if (!current || !current->data) {
        engine::Log::Warning("No item selected to buy.");
        return;
    }
    // The grant goes to the cell selected at the request, while it still shows that entry.
    engine::Ref<UIShop> self(this);
    engine::Ref<ShopItem> cell(current);
    const ShopItemData<>* entry = current->data;
    RewardedAd::Show(this, {"Shop Skins: " + current->gameObject()->name(),
                            [self, cell] {
                                UIShop* shop = self.Get();
                                // Either object may be gone by the time the ad ends; then nothing
                                // is granted.
                                if (ShopItem* c = cell.Get(); shop && c) shop->BuySuccessItem(c, false);
                            },
                            true,
                            [cell, entry] {
                                ShopItem* c = cell.Get();
                                // Cells are pooled, so a tab change during the ad can give this
                                // one to another item. Comparing the entry's address detects that.
                                return c && c->data == entry;
                            }});
}

ShopBar* UIShop::FindBar(ShopType type) const {
    for (auto& bar : shopBars)
        if (ShopBar* b = bar.Get(); b && b->Type() == type) return b;
    return nullptr;
}

ShopItem* UIShop::FindActiveCell(int id) const {
    // A cell out of use can still point at an entry of an earlier tab, so only active ones count.
    // The id compared is the catalogue's own, not the list index given to SetData.
    for (ShopItem* cell : miniPool.Ts())
        if (cell && cell->gameObject()->activeSelf() && cell->data && cell->data->id == id) return cell;
    return nullptr;
}

void UIShop::EquipInTab(ShopType tab, int id, const std::string& typeName) {
    EnsureCreated();
    ShopBar* bar = FindBar(tab);
    if (!bar) {
        engine::Log::Warning("ShopBar not found for item type: {0}", typeName);
        return;
    }
    // Only the current tab has cells, so the tab must be filled before the search.
    SelectBar(bar);
    if (ShopItem* cell = FindActiveCell(id)) {
        // Set directly instead of through SelectItem, so the item is equipped whatever state its
        // cell shows.
        currentItem = cell;
        EquipButton();
    } else {
        engine::Log::Warning("ShopItem with Type '{0}' not found in the pool.", typeName);
    }
}

void UIShop::EquipItem(ShopType type, int id) {
    EquipInTab(type, id, engine::EnumName(type));
    Close(0.f);
}

// CloseDirectly does not run on this path, so the cat is re-dressed here.
void UIShop::EquipFromReward(ShopType tab, int id, const std::string& typeName) {
    EquipInTab(tab, id, typeName);
    Redress();
}

UIShop::ShopType UIShop::GetShopTypeFromEnum(const ShopItem::ItemType& type) {
    if (std::holds_alternative<CatUtilities::HatType>(type)) return ShopType::Hat;
    if (std::holds_alternative<CatUtilities::CatSkinType>(type)) return ShopType::Skin;
    throw std::invalid_argument("Unknown item type");
}

// Paired with OnDisable, so the two buttons call the shop only while it is enabled.
void UIShop::OnEnable() {
    if (getItBtn) getItBtn->AddListener(this, &UIShop::BuyButton, false);
    if (adsBtn) adsBtn->AddListener(this, &UIShop::AdsBtn, false);
}

void UIShop::OnDisable() {
    if (getItBtn) getItBtn->onClick.RemoveListener(this, &UIShop::BuyButton);
    if (adsBtn) adsBtn->onClick.RemoveListener(this, &UIShop::AdsBtn);
}

// The pool, the current tab and the selected and equipped cells are left out, because
// EnsureCreated and SelectBar build them at run time.
void UIShop::VisitFields(engine::FieldVisitor& v) {
    UICanvas::VisitFields(v);
    v.Field("data", data);
    v.Field("prefab", prefab);
    v.Field("content", content);
    v.Field("shopBars", shopBars);
    v.Field("buttonState", buttonState);
    v.Field("getItBtn", getItBtn);
    v.Field("adsBtn", adsBtn);
    v.Field("itemIcon", itemIcon);
    v.Field("notEnoughCoin", notEnoughCoin);
}
