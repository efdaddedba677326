#pragma once
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/ui/ButtonBase.h"
#include "foundation/ui/DelayedShow.h"
#include "foundation/ui/UICanvas.h"
#include "screens/shop/ItemOwnership.h"
#include "screens/shop/ShopItemData.h"

// The reward choice of the reward levels: a hat or skin for coins, another for a rewarded ad,
// and a decline button shown 2 s after each opening. The first three offers ever made are
// fixed hat pairs; later ones are drawn from the items still to buy.
class ChooseYourRewardPopup : public UICanvas {
public:
    static constexpr const char* RewardAttemptKey = "RewardAttemptCounter";
    static constexpr float kCloseDelay = 0.3f;
    static constexpr float kLoseItDelay = 2.f;
    static constexpr const char* kPlacement = "Popup Choose Your Reward";

    engine::Ref<engine::Image> rewardFree_Icon, rewardAds_Icon;
    engine::Ref<ButtonBase> rewardFreeBtn, rewardAdsBtn, loseItBt;
    engine::Ref<engine::Text> moneyText;
    engine::Ref<ShopData> shopData;
    const ShopItemData<>* rewardFree = nullptr;  // the coin offer
    const ShopItemData<>* rewardAds = nullptr;   // the ad offer; none when no ad-priced item is left
    engine::Ref<engine::GameObject> notEnoughCoin;
    int rewardAttemptCounter = 0;

    // The counter read; the creative build closes at once; otherwise the MREC, the sound, the
    // decline hidden, the offers, and the decline shown by name after 2 s.
    void Open() override;
    // The MREC hidden, then the base close.
    void Close(float delayTime) override;

    void OnRewardFree();
    void OnRewardAds();
    void OnLoseItBtn();
    void ActivateLoseItBtn();

    // Entries still in Buy priced in coins, in catalogue order.
    template <class T>
    static std::vector<const ShopItemData<>*> GetAvailableItemsCost(const std::vector<ShopItemData<T>>& items) {
        return Available(items, ECostType::Money);
    }
    // Entries still in Buy priced by an ad, in catalogue order.
    template <class T>
    static std::vector<const ShopItemData<>*> GetAvailableItemsAds(const std::vector<ShopItemData<T>>& items) {
        return Available(items, ECostType::Ads);
    }
    // The cost of a hat or skin entry; 0 for none or anything else.
    static int GetItemCost(const ShopItemData<>* reward);
    static bool CanAfford(int cost);
    // A hat or skin entry stored Bought, the skin congratulation with its icon, then equipped.
    void UnlockItem(const ShopItemData<>* reward);
    template <class T>
    void AutoEquip(const ShopItemData<T>& item);

    void OnEnable() override;
    void OnDisable() override;
    void VisitFields(engine::FieldVisitor& v) override;

private:
    template <class T>
    static std::vector<const ShopItemData<>*> Available(const std::vector<ShopItemData<T>>& items, ECostType costType) {
        std::vector<const ShopItemData<>*> out;
        for (const auto& e : items)
            if (e.eCostType == costType && ItemOwnership::Read(e.MemberName()) == ShopItem::State::Buy) out.push_back(&e);
        return out;
    }
    void AssignRewards();
    void ShowRewards();

    DelayedShow loseItShow_;
};
