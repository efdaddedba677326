/*
 * Drives one cell of the shop: the price display follows the entry's cost type, and one state
 * object at a time shows ownership or selection. SetData stores the entry and calls ShowEntry;
 * SetState has to come after it, because ShowEntry may turn on price widgets that SetState hides
 * again for an owned item. A click hands the cell to the shop, which decides what to select or
 * equip and calls SetState back.
 */
#include "screens/shop/ShopItem.h"

#include <stdexcept>

#include <fmt/format.h>

#include "engine/core/Fields.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/audio/GameSFXManager.h"
#include "screens/shop/UIShop.h"
#include "sdk/remote/FireBaseBridge.h"

ENGINE_REGISTER_TYPE(ShopItem, engine::Behaviour, "ShopItem");

namespace {
void Show(const engine::Ref<engine::GameObject>& go, bool on) {
    if (engine::GameObject* g = go.Get()) g->SetActive(on);
}
void Show(const engine::Ref<engine::Image>& img, bool on) {
    if (engine::Image* i = img.Get()) i->gameObject()->SetActive(on);
}
}  // namespace

std::string ShopItem::MemberName() const {
    if (auto* h = std::get_if<CatUtilities::HatType>(&Type)) return engine::EnumName(*h);
    if (auto* s = std::get_if<CatUtilities::CatSkinType>(&Type)) return engine::EnumName(*s);
    return {};
}

void ShopItem::SetShop(UIShop* s) { shop = s; }

// Each valid cost type sets all three price widgets, because pooled cells are reused: one that
// last showed an Ads entry must lose adsHolder when it gets a Money entry. Without an entry the
// cell counts as Free.
void ShopItem::ShowEntry() {
    if (icon && data) icon->SetSprite(data->icon.Get());
    const ECostType cost = data ? data->eCostType : ECostType::Free;
    switch (cost) {
    case ECostType::Free:
        Show(costHolder, false);
        Show(_imgFish, false);
        Show(adsHolder, false);
        break;
    case ECostType::Money:
        Show(adsHolder, false);
        Show(costHolder, true);
        Show(_imgFish, true);
        if (textCost) textCost->SetText(fmt::format("{0}", data->cost));
        break;
    case ECostType::Ads:
        Show(costHolder, false);
        Show(_imgFish, false);
        Show(adsHolder, true);
        break;
    case ECostType::Pack:
    case ECostType::Event:
        Show(adsHolder, false);
        Show(costHolder, true);
        Show(_imgFish, false);
        if (textCost) textCost->SetText(cost == ECostType::Pack ? "Package" : "Event");
        break;
    default:
        throw std::out_of_range(fmt::format("ShopItem: cost type {} is outside ECostType", static_cast<int>(cost)));
    }
}

// Buy and Selecting leave the price widgets as they are. A state without a slot, such as Selecting
// (3) in a list of three objects, hides them all but is still stored.
void ShopItem::SetState(State s) {
    for (auto& o : stateObjects) Show(o, false);
    const auto at = static_cast<size_t>(s);
    if (at < stateObjects.size()) Show(stateObjects[at], true);
    state = s;
    if (s == State::Bought || s == State::Equipped) {
        Show(costHolder, false);
        Show(adsHolder, false);
    }
}

void ShopItem::SelectButton() {
    QUAV::FireBaseBridge::Instant()->LogEventWithOneParam("user_click");
    GameSFXManager::PlaySFXByType(SFXType::SFX_SwitchSkin, 1.f, false);
    if (UIShop* s = shop.Get()) s->SelectItem(this, true);
}

void ShopItem::OnEnable() {
    if (itemBtn) {
        // Removing first keeps a single registration, so one click does not select twice.
        itemBtn->onClick.RemoveListener(this, &ShopItem::SelectButton);
        itemBtn->onClick.AddListener(this, &ShopItem::SelectButton);
    }
}

void ShopItem::OnDisable() {
    if (itemBtn) itemBtn->onClick.RemoveListener(this, &ShopItem::SelectButton);
}

// Type and data are left out because SetData fills them at run time.
void ShopItem::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("itemBtn", itemBtn);
    v.Field("stateObjects", stateObjects);
    v.Field("shop", shop);
    v.Field("colorBg", colorBg);
    v.Field("icon", icon);
    v.Field("bgIcon", bgIcon);
    v.Field("_imgFish", _imgFish);
    v.Field("state", state);
    v.Field("costHolder", costHolder);
    v.Field("textCost", textCost);
    v.Field("adsHolder", adsHolder);
}
