/*
 * Turns a skin or hat type into its catalogue entry and passes that entry on: ownership goes to
 * ItemOwnership under the entry's member name, and equipping goes to the shop screen. The calls by
 * type do one step each, so a caller that wants an item owned and worn makes both. UnlockItem
 * takes an entry instead and does the whole sequence of storing, congratulating and equipping.
 */
#include "screens/shop/GM_SoData.h"

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/hub/GM.h"
#include "foundation/ui/UIManager.h"
#include "screens/display/GamePlayUI.h"
#include "screens/rewards/SkinCongratulationPopup.h"
#include "screens/shop/ItemOwnership.h"
#include "screens/shop/UIShop.h"

ENGINE_REGISTER_TYPE(GM_SoData, engine::Behaviour, "GM_SoData");

using CatUtilities::CatSkinType;
using CatUtilities::HatType;

void GM_SoData::OnCreated() {
    Singleton::OnCreated();
    // skill_rewards::SoData and IncreateSkillUseTime look at this field of the hub before anything
    // else.
    if (GM* gm = gameObject()->GetComponent<GM>()) gm->soData = this;
}

// The type parameter picks the list at compile time: HatType searches the hats, any other type the
// skins. A missing catalogue and a missing entry both log the error and return null, so callers
// just skip their work.
template <class T>
const ShopItemData<T>* GM_SoData::Entry(T type) const {
    const ShopData* shop = shopDataSO.Get();
    const ShopItemData<T>* e = nullptr;
    if (shop) {
        if constexpr (std::is_same_v<T, HatType>) e = shop->hats.First(type);
        else e = shop->skins.First(type);
    }
    if (!e)
        engine::Log::Error("GM_SoData on '{}': the catalogue (shopDataSO) has no {} entry {}", gameObject()->name(),
                           engine::MetaOf<T>().typeName(), engine::EnumName(type));
    return e;
}

void GM_SoData::AddFish(int fish) { UIManager::Instant()->GetUI<GamePlayUI>()->ApplyEffectMoney(fish).Forget(); }

ShopItem::State GM_SoData::GetItemState(CatSkinType skinType) {
    const auto* e = Entry(skinType);
    // Buy for a missing entry means that a caller sees the item as not owned.
    return e ? ItemOwnership::Read(e->MemberName()) : ShopItem::State::Buy;
}

void GM_SoData::UnlockSkin(CatSkinType skinType) {
    if (const auto* e = Entry(skinType)) ItemOwnership::Grant(e->MemberName());
}

void GM_SoData::EquiptSkin(CatSkinType skinType) {
    // The shop is given the entry's id, not the enum value.
    if (const auto* e = Entry(skinType)) UIManager::Instant()->GetUI<UIShop>()->EquipItem(UIShop::ShopType::Skin, e->id);
}

void GM_SoData::UnlockHat(HatType hatType) {
    if (const auto* e = Entry(hatType)) ItemOwnership::Grant(e->MemberName());
}

void GM_SoData::EquiptHat(HatType hatType) {
    if (const auto* e = Entry(hatType)) UIManager::Instant()->GetUI<UIShop>()->EquipItem(UIShop::ShopType::Hat, e->id);
}

void GM_SoData::UnlockItem(const ShopItemData<>* reward) {
    if (!reward) return;
    const HatItemData* hat = AsHat(reward);
    const SkinItemData* skin = AsSkin(reward);
    // An entry that is neither hat nor skin is dropped before anything is stored or opened.
    if (!hat && !skin) return;
    // An item already owned keeps its stored state, for example Selecting, but the congratulation
    // and the equip still follow.
    ItemOwnership::Grant(reward->MemberName());
    SkinCongratulationPopup* popup = UIManager::Instant()->OpenUI_Immediately<SkinCongratulationPopup>();
    popup->SetRewardImage(reward->icon.Get());
    if (hat) AutoEquip(*hat);
    else AutoEquip(*skin);
}

template <class T>
void GM_SoData::AutoEquip(const ShopItemData<T>& item) {
    UIManager::Instant()->GetUI<UIShop>()->EquipItemFromReward(item);
}
// The template's body is in this source file, so other files can link only against the two types
// instantiated here.
template void GM_SoData::AutoEquip(const ShopItemData<HatType>&);
template void GM_SoData::AutoEquip(const ShopItemData<CatSkinType>&);

void GM_SoData::IncreateSkillUseTime(SkillType skillType, int amount) {
    GM* gm = GM::TryGetInstance();
    // The hub's component comes before this one, so charges land in the same table that the reward
    // popups reach through SoData.
    GM_SoData* hub = gm && gm->soData ? gm->soData.Get() : this;
    if (SkillData* skills = hub->skillDataSO.Get()) skills->AddSkillAmount(skillType, amount);
    else engine::Log::Error("GM_SoData on '{}': no skill table (skillDataSO)", gameObject()->name());
}

void GM_SoData::VisitFields(engine::FieldVisitor& v) {
    Singleton::VisitFields(v);
    v.Field("skillDataSO", skillDataSO);
    v.Field("shopDataSO", shopDataSO);
}
