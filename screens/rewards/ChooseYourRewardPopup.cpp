/*
 * Offers one shop item for coins and, if there is one, another for a rewarded ad. Open loads the
 * attempt counter and calls AssignRewards, which chooses both items from the catalogue and passes
 * on to ShowRewards. A stored counter gives the first three choices fixed hat pairs; later ones
 * are random. Both claims meet in UnlockItem, which grants the item, opens the congratulation
 * popup and equips it. The chosen items are plain pointers held between opening and claim.
 */
#include "screens/rewards/ChooseYourRewardPopup.h"

#include <string>
#include <utility>

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/TypeRegistry.h"
#include "engine/storage/Prefs.h"
#include "foundation/audio/GameSFXManager.h"
#include "foundation/data/MoneySystem.h"
#include "foundation/data/UserData.h"
#include "foundation/state/GameManager.h"
#include "foundation/ui/UIManager.h"
#include "screens/RewardedAd.h"
#include "screens/ads/AdsManager.h"
#include "screens/ads/FirebaseKeys.h"
#include "screens/rewards/SkinCongratulationPopup.h"
#include "screens/shop/UIShop.h"

ENGINE_REGISTER_TYPE(ChooseYourRewardPopup, UICanvas, "ChooseYourRewardPopup");
ENGINE_REGISTER_METHOD(ChooseYourRewardPopup, ActivateLoseItBtn);

using CatUtilities::HatType;

namespace {

// The fixed offers of the first three reward choices: coin hat, ad hat.
constexpr std::pair<HatType, HatType> kFixedPairs[] = {
    {HatType::HAT_6, HatType::HAT_15}, {HatType::HAT_4, HatType::HAT_2}, {HatType::HAT_16, HatType::HAT_7}};

// Entries that are not hats give null from AsHat and are passed over, so the list may mix hats and
// skins. Null means the hat is not on offer, which sends AssignRewards to the random draw.
const ShopItemData<>* FirstHat(const std::vector<const ShopItemData<>*>& list, HatType type) {
    for (const ShopItemData<>* e : list)
        if (const HatItemData* hat = AsHat(e); hat && hat->type == type) return e;
    return nullptr;
}

// The upper bound is exclusive, so the largest index is size - 1. The empty list is handled first
// because it has no valid index.
const ShopItemData<>* Pick(const std::vector<const ShopItemData<>*>& list) {
    if (list.empty()) return nullptr;
    return list[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
}

// Only builds text for the log, and accepts null because the ad offer may be missing.
std::string Describe(const ShopItemData<>* e) {
    if (!e) return "none";
    const std::string name = e->MemberName();
    return name.empty() ? "an entry of neither kind" : name;
}

}  // namespace

void ChooseYourRewardPopup::Open() {
    UICanvas::Open();
    // The stored value replaces whatever the field held, so the count carries over between
    // sessions.
    rewardAttemptCounter = engine::Prefs::GetInt(RewardAttemptKey, 0);
    // A creative build leaves before any ad, sound or draw, so it does not use up one of the fixed
    // pairs.
    if (GameManager* gm = GameManager::TryGetInstance(); gm && gm->isCreativeBuild) {
        Close(0.f);
        return;
    }
    AdsManager::Instant()->ShowMrecsAds(FirebaseKeys::mrec_on_off_choose_your_reward().BooleanValue(), panel.Get());
    GameSFXManager::PlaySFXByType(SFXType::SFX_Popup, 1.f, false);
    // Each opening hides the decline and starts its own delay; one pending from an earlier
    // opening was dropped when the popup was disabled.
    loseItShow_.Begin(*this, loseItBt ? loseItBt->gameObject() : nullptr, kLoseItDelay, false,
                      [this] { ActivateLoseItBtn(); });
    AssignRewards();
}

void ChooseYourRewardPopup::AssignRewards() {
    // Cleared first, so the early exits below cannot leave an earlier opening's offers claimable.
    rewardFree = nullptr;
    rewardAds = nullptr;
    const ShopData* shop = shopData.Get();
    if (!shop) {
        engine::Log::Error("ChooseYourRewardPopup on '{}': no catalogue (shopData); nothing to offer", gameObject()->name());
        Close(0.f);
        return;
    }
    // Hats and skins are merged into one list per way of paying, so a random draw gives each entry
    // the same chance, whichever kind it is.
    std::vector<const ShopItemData<>*> coins = GetAvailableItemsCost(shop->hats.Ts());
    for (const ShopItemData<>* e : GetAvailableItemsCost(shop->skins.Ts())) coins.push_back(e);
    std::vector<const ShopItemData<>*> ads = GetAvailableItemsAds(shop->hats.Ts());
    for (const ShopItemData<>* e : GetAvailableItemsAds(shop->skins.Ts())) ads.push_back(e);
    // With fewer than two coin items there is no choice to offer. The exit comes before the
    // counter moves, so the attempt is not spent.
    if (coins.size() < 2) {
        Close(0.f);
        return;
    }
    // c keeps the value from before the increment. A stored 1 gives c = 1, hence the pair HAT_4
    // and HAT_2, and 2 is saved. From 3 on no pair is left. The test for c >= 0 keeps a negative
    // stored value from indexing before the array.
    const int c = rewardAttemptCounter++;
    bool random = true;
    if (c >= 0 && c < static_cast<int>(std::size(kFixedPairs))) {
        rewardFree = FirstHat(coins, kFixedPairs[c].first);
        rewardAds = FirstHat(ads, kFixedPairs[c].second);
        // A fixed pair holds only as a whole: if either hat is missing from its list, both offers
        // are drawn anew. The attempt still counts.
        random = !rewardFree || !rewardAds;
        if (random) engine::Log::Warning("Specified HatType not found, assigning random rewards.");
    }
    if (random) {
        rewardFree = Pick(coins);
        // No ad-priced item left: no ad offer, the coin offer stands alone.
        rewardAds = Pick(ads);
    }
    engine::Log::Info("Assigning rewards: {} and {}", Describe(rewardFree), Describe(rewardAds));
    // Saved before the player answers, so a declined offer also moves on to the next pair.
    engine::Prefs::SetInt(RewardAttemptKey, rewardAttemptCounter);
    ShowRewards();
}

void ChooseYourRewardPopup::ShowRewards() {
    // Returns true only for a hat or skin that has an icon of its own. A missing image widget does
    // not count as a failure.
    auto show = [](const ShopItemData<>* e, engine::Image* icon) {
        if (!e) return false;
        if (!AsHat(e) && !AsSkin(e)) {
            engine::Log::Warning("Unknown reward type: {}", "ShopItemData");
            return false;
        }
        if (!e->icon) {
            engine::Log::Warning("Icon is null!");
            return false;
        }
        if (icon) icon->SetSprite(e->icon.Get());
        return true;
    };
    // The price is written only when the coin offer passed the checks above, so the text does not
    // show the cost of an item that was not displayed.
    if (show(rewardFree, rewardFree_Icon.Get()) && moneyText) moneyText->SetText(std::to_string(rewardFree->cost));
    show(rewardAds, rewardAds_Icon.Get());
    if (rewardAdsBtn) rewardAdsBtn->SetActive(rewardAds != nullptr);
}

void ChooseYourRewardPopup::Close(float delayTime) {
    if (AdsManager* ads = AdsManager::TryGetInstance()) ads->CloseMrecAds();
    UICanvas::Close(delayTime);
}

// Null and entries of neither kind cost 0. A 0 always passes for a balance that is not negative,
// so callers have to test for null themselves, as OnRewardFree does.
int ChooseYourRewardPopup::GetItemCost(const ShopItemData<>* reward) {
    return reward && (AsHat(reward) || AsSkin(reward)) ? reward->cost : 0;
}

// A balance equal to the cost is enough: 100 coins buy an item costing 100. Without user data
// nothing is affordable.
bool ChooseYourRewardPopup::CanAfford(int cost) {
    UserData* user = UserData::Ins();
    return user && user->money >= cost;
}

void ChooseYourRewardPopup::OnRewardFree() {
    const int cost = GetItemCost(rewardFree);
    if (!rewardFree || !CanAfford(cost)) {
        // The hint is meant for a real item that is too dear; with no item selected only the log
        // entry is written.
        if (rewardFree && notEnoughCoin) notEnoughCoin->SetActive(true);
        engine::Log::Warning("Cannot afford reward or no reward selected.");
        return;
    }
    // Held in a local so that the unlock after the close does not depend on what the field
    // contains by then.
    const ShopItemData<>* taken = rewardFree;
    Close(kCloseDelay);
    // Payment is a negative addition: a cost of 300 adds -300.
    MoneySystem::Instant()->AddMoney(-cost, false);
    UnlockItem(taken);
}

void ChooseYourRewardPopup::OnRewardAds() {
    RewardedAd::Request request;
    request.placement = kPlacement;
    request.allowCreative = true;
    // rewardAds is read when the grant runs, not when the button is clicked, so it is tested for
    // null at that point.
    request.grant = [this] {
        Close(kCloseDelay);
        if (rewardAds) UnlockItem(rewardAds);
    };
    RewardedAd::Show(this, std::move(request));
}

void ChooseYourRewardPopup::OnLoseItBtn() {
    AdsManager::Instant()->ShowInterAds();
    Close(kCloseDelay);
}

// Called by the delay begun in Open once it has run out, so it checks the button again instead of
// relying on the earlier test.
void ChooseYourRewardPopup::ActivateLoseItBtn() {
    if (loseItBt) loseItBt->SetActive(true);
}

// An entry of neither kind leaves before anything is granted or opened. The grant comes before the
// equip, so the shop is handed an item that is already owned.
void ChooseYourRewardPopup::UnlockItem(const ShopItemData<>* reward) {
    const HatItemData* hat = AsHat(reward);
    const SkinItemData* skin = AsSkin(reward);
    if (!hat && !skin) return;
    ItemOwnership::Grant(reward->MemberName());
    UIManager::Instant()->OpenUI_Immediately<SkinCongratulationPopup>()->SetRewardImage(reward->icon.Get());
    if (hat) AutoEquip(*hat);
    else AutoEquip(*skin);
}

// The item's type parameter selects the shop's handling of hats or skins, so one body serves both
// branches of UnlockItem.
template <class T>
void ChooseYourRewardPopup::AutoEquip(const ShopItemData<T>& item) {
    UIManager::Instant()->GetUI<UIShop>()->EquipItemFromReward(item);
}
// The template's body lives in this source file, so these two instantiations are what other
// sources can link against. A further item kind would need its own line here.
template void ChooseYourRewardPopup::AutoEquip(const ShopItemData<CatUtilities::HatType>&);
template void ChooseYourRewardPopup::AutoEquip(const ShopItemData<CatUtilities::CatSkinType>&);

void ChooseYourRewardPopup::OnEnable() {
    if (rewardFreeBtn) rewardFreeBtn->AddListener(this, &ChooseYourRewardPopup::OnRewardFree, false);
    if (rewardAdsBtn) rewardAdsBtn->AddListener(this, &ChooseYourRewardPopup::OnRewardAds, false);
    if (loseItBt) loseItBt->AddListener(this, &ChooseYourRewardPopup::OnLoseItBtn, false);
}

void ChooseYourRewardPopup::OnDisable() {
    // Without this, a delay still running could show the decline button after the popup was
    // disabled.
    loseItShow_.Cancel();
    if (rewardFreeBtn) rewardFreeBtn->onClick.RemoveListener(this, &ChooseYourRewardPopup::OnRewardFree);
    if (rewardAdsBtn) rewardAdsBtn->onClick.RemoveListener(this, &ChooseYourRewardPopup::OnRewardAds);
    if (loseItBt) loseItBt->onClick.RemoveListener(this, &ChooseYourRewardPopup::OnLoseItBtn);
}

// rewardFree and rewardAds are not visited, being chosen at each opening. The visited counter is
// overwritten from the stored preference in Open.
void ChooseYourRewardPopup::VisitFields(engine::FieldVisitor& v) {
    UICanvas::VisitFields(v);
    v.Field("rewardFree_Icon", rewardFree_Icon);
    v.Field("rewardAds_Icon", rewardAds_Icon);
    v.Field("rewardFreeBtn", rewardFreeBtn);
    v.Field("rewardAdsBtn", rewardAdsBtn);
    v.Field("loseItBt", loseItBt);
    v.Field("moneyText", moneyText);
    v.Field("shopData", shopData);
    v.Field("notEnoughCoin", notEnoughCoin);
    v.Field("rewardAttemptCounter", rewardAttemptCounter);
}
