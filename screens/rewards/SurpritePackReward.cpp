/*
 * Draws the contents of a pack in Setup, shows their icons, and hands them over in Claim. A null
 * item pointer marks a slot that fell back to a skill, and Claim reads that mark to choose between
 * an unlock and a charge. Setup has to run before Claim, since without it both pointers are null
 * and the slots grant whatever skill types the fields hold.
 */
#include "screens/rewards/SurpritePackReward.h"

#include "engine/core/Fields.h"
#include "engine/core/Random.h"
#include "engine/core/TypeRegistry.h"
#include "screens/rewards/SkillRewards.h"
#include "screens/shop/GM_SoData.h"

ENGINE_REGISTER_TYPE(SurpritePackReward, engine::Behaviour, "SurpritePackReward");

namespace {

constexpr const char* kWho = "SurpritePackReward";

engine::Sprite* SkillIcon(SkillType type) {
    GM_SoData* so = skill_rewards::SoData(kWho);
    SkillData* skills = so ? so->skillDataSO.Get() : nullptr;
    if (!skills) return nullptr;
    for (const SkillDetail& d : skills->skillDetails)
        if (d.skillType == type) return d.icon.Get();
    return nullptr;
}

void Show(const engine::Ref<engine::Image>& image, engine::Sprite* sprite) {
    if (image) image->SetSprite(sprite);
}

// A uniformly drawn entry still to win, or null (then a skill is drawn for the slot).
template <class T>
const ShopItemData<T>* DrawItem(const std::vector<ShopItemData<T>>& list, const engine::Ref<engine::Image>& image,
                                SkillType& replacement) {
    // The results point into the given list, and the drawn item is kept until Claim, so the
    // catalogue must not be rebuilt in between.
    const auto available = GM_SoData::GetAvailableItems(list);
    if (available.empty()) {
        // The replacement is written only in this case; when an item is drawn it keeps its earlier
        // value.
        replacement = SurpritePackReward::GetRandomSkillType();
        Show(image, SkillIcon(replacement));
        return nullptr;
    }
    // The upper bound is exclusive: with three items left the index is 0, 1 or 2.
    const ShopItemData<T>* item = available[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(available.size())))];
    Show(image, item->icon.Get());
    return item;
}

}  // namespace

// The draw gives 0 to 5, so the cast relies on the skills being numbered from 0 without gaps.
SkillType SurpritePackReward::GetRandomSkillType() { return static_cast<SkillType>(engine::Random::Range(0, 6)); }

void SurpritePackReward::Setup() {
    GM_SoData* so = skill_rewards::SoData(kWho);
    // Empty lists stand in for a missing catalogue, so both slots then take the path of a skill.
    static const std::vector<SkinItemData> noSkins;
    static const std::vector<HatItemData> noHats;
    const ShopData* shop = so ? so->shopDataSO.Get() : nullptr;
    _skin = DrawItem(shop ? shop->skins.Ts() : noSkins, _imgSkin, _skillType2);
    _hat = DrawItem(shop ? shop->hats.Ts() : noHats, _imgHat, _skillType3);
    _skillType = GetRandomSkillType();
    Show(_imgItem, SkillIcon(_skillType));
}

void SurpritePackReward::Claim() {
    GM_SoData* so = skill_rewards::SoData(kWho);
    engine::IntEventChannelSO* event = UpdateSkillInterfaceEvent.Get();
    // An item that was drawn is not swapped for a charge when the hub is missing: the slot then
    // grants nothing.
    if (_skin && so) so->UnlockItem(_skin);
    else if (!_skin) skill_rewards::GrantSkillType(_skillType2, event, kWho);
    // With both a skin and a hat, this unlock comes second, so the congratulation ends up showing
    // the hat.
    if (_hat && so) so->UnlockItem(_hat);
    else if (!_hat) skill_rewards::GrantSkillType(_skillType3, event, kWho);
    skill_rewards::GrantSkillType(_skillType, event, kWho);
}

void SurpritePackReward::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("_imgSkin", _imgSkin);
    v.Field("_imgHat", _imgHat);
    v.Field("_imgItem", _imgItem);
    v.Field("_skillType", _skillType);
    v.Field("_skillType2", _skillType2);
    v.Field("_skillType3", _skillType3);
    v.Field("UpdateSkillInterfaceEvent", UpdateSkillInterfaceEvent);
}
