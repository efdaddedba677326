/*
 * Gives the shop's smaller parts their behaviour and lists the fields of its assets. A tab swaps
 * its sprites when the shop marks it active, and passes itself to UIShop::SelectBar when selected.
 * A button group shows the object of one state, and a preview character wears saved or tried
 * clothes through its Skin. A missing shop, image, object or skin makes the step that needs it do
 * nothing.
 */
#include "engine/core/Fields.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/data/UserData.h"
#include "gameplay/character/Skin.h"
#include "screens/shop/ButtonState.h"
#include "screens/shop/PlayerViewShop.h"
#include "screens/shop/ShopBar.h"
#include "screens/shop/ShopItemData.h"
#include "screens/shop/UIShop.h"

ENGINE_REGISTER_TYPE(ShopData, engine::DataAsset, "ShopData");
ENGINE_REGISTER_TYPE(ShopBarData, engine::DataAsset, "ShopBarData");
ENGINE_REGISTER_TYPE(Item3DViewer, engine::Behaviour, "Item3DViewer");
ENGINE_REGISTER_TYPE(ShopBar, engine::Behaviour, "ShopBar");
// Select is bound by an authored call, so the method is registered as well as the type.
ENGINE_REGISTER_METHOD(ShopBar, Select);
ENGINE_REGISTER_TYPE(ButtonState, engine::Behaviour, "ButtonState");
ENGINE_REGISTER_TYPE(PlayerViewShop, engine::Behaviour, "PlayerViewShop");
ENGINE_REGISTER_METHOD(PlayerViewShop, OnInit);

void ShopData::VisitFields(engine::FieldVisitor& v) {
    DataAsset::VisitFields(v);
    v.Field("hats", hats);
    v.Field("skins", skins);
}

void ShopBarData::VisitFields(engine::FieldVisitor& v) {
    DataAsset::VisitFields(v);
    v.Field("activeSprite", activeSprite);
    v.Field("disableSprite", disableSprite);
    v.Field("activeBGSprite", activeBGSprite);
    v.Field("disableBGSprite", disableBGSprite);
}

void ShopBar::Select() {
    if (UIShop* s = shop.Get()) s->SelectBar(this);
}

void ShopBar::Active(bool active) {
    if (icon) icon->SetSprite(active ? activeSprite.Get() : disableSprite.Get());
    if (bg) bg->SetSprite(active ? activeBGSprite.Get() : disableBGSprite.Get());
}

void ShopBar::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("bg", bg);
    v.Field("icon", icon);
    v.Field("activeSprite", activeSprite);
    v.Field("disableSprite", disableSprite);
    v.Field("activeBGSprite", activeBGSprite);
    v.Field("disableBGSprite", disableBGSprite);
    v.Field("Type", type);  // "type" names the component in content
    v.Field("shop", shop);
}

// Hides the whole group first, so the previous state's object goes off. A negative state becomes a
// huge size_t and fails the range check just like one past the end, which leaves the group hidden.
void ButtonState::SetState(State state) {
    for (auto& o : buttonObjects)
        if (engine::GameObject* g = o.Get()) g->SetActive(false);
    const auto at = static_cast<size_t>(state);
    if (at < buttonObjects.size())
        if (engine::GameObject* g = buttonObjects[at].Get()) g->SetActive(true);
}

// Returns the index of the first active object, which matches the state given to SetState, or -1
// when none is on.
int ButtonState::Shown() const {
    for (size_t i = 0; i < buttonObjects.size(); ++i)
        if (engine::GameObject* g = buttonObjects[i].Get(); g && g->activeSelf()) return static_cast<int>(i);
    return -1;
}

void ButtonState::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("buttonObjects", buttonObjects);
}

// The saved choice is read first, since WearClothes puts on whatever the two fields hold. Without
// UserData they keep their current values.
void PlayerViewShop::OnInit() {
    OnTakeClothsData();
    WearClothes();
}

void PlayerViewShop::OnTakeClothsData() {
    if (UserData* d = UserData::Ins()) {
        catSkinType = d->playerSkin;
        hatType = d->playerHat;
    }
}

void PlayerViewShop::WearClothes() {
    ChangeCatSkin(catSkinType);
    ChangeHat(hatType);
}

void PlayerViewShop::ChangeCatSkin(CatUtilities::CatSkinType t) {
    if (Skin* s = currentSkin.Get()) s->ChangeCatSkin(t);
}

void PlayerViewShop::ChangeHat(CatUtilities::HatType h) {
    Skin* s = currentSkin.Get();
    if (!s) return;
    // HAT_None means no hat, so the current one is taken off instead of replaced.
    if (h == CatUtilities::HatType::HAT_None) s->DespawnHat();
    else s->ChangeHat(h);
}

// The number is cast to CatSkinType or HatType according to shopType, so the two arguments must
// belong together. A tried skin also stays in catSkinType, where the next WearClothes finds it;
// neither branch writes to UserData.
void PlayerViewShop::TryCloth(UIShop::ShopType shopType, int type) {
    Skin* s = currentSkin.Get();
    if (shopType == UIShop::ShopType::Skin) {
        catSkinType = static_cast<CatUtilities::CatSkinType>(type);
        if (s) s->ChangeCatSkin(catSkinType);
    } else if (shopType == UIShop::ShopType::Hat) {
        if (!s) return;
        s->DespawnHat();
        s->ChangeHat(static_cast<CatUtilities::HatType>(type));
    }
}

void PlayerViewShop::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("currentSkin", currentSkin);
    v.Field("catSkinType", catSkinType);
    v.Field("hatType", hatType);
}
