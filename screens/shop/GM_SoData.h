#pragma once
#include <vector>

#include "foundation/core/CatSkinType.h"
#include "foundation/core/HatType.h"
#include "gameplay/data/SkillData.h"
#include "gameplay/data/SkillType.h"
#include "screens/shop/ItemOwnership.h"
#include "screens/shop/ShopItem.h"
#include "screens/shop/ShopItemData.h"
#include "sdk/Singleton.h"

// The hub's services on the shop catalogue and skill charges for the reward screens: coins,
// unlock and equip of skins and hats, a reward item with its congratulation and automatic
// equip. It keeps no state: ownership lives in the preference store.
class GM_SoData : public QUAV::Singleton<GM_SoData> {
public:
    engine::Ref<SkillData> skillDataSO;
    engine::Ref<ShopData> shopDataSO;

    // Registers, and fills the hub's soData on the same object.
    void OnCreated() override;

    // The display's coin reward (its effect, then the coins).
    void AddFish(int fish);
    // The stored state of the skin's entry; Buy, with an error, when the catalogue has none.
    ShopItem::State GetItemState(CatUtilities::CatSkinType skinType);
    void UnlockSkin(CatUtilities::CatSkinType skinType);
    void EquiptSkin(CatUtilities::CatSkinType skinType);
    void UnlockHat(CatUtilities::HatType hatType);
    void EquiptHat(CatUtilities::HatType hatType);
    // Stores a hat or skin reward as owned, opens the congratulation with its icon and equips it.
    void UnlockItem(const ShopItemData<>* reward);
    template <class T>
    void AutoEquip(const ShopItemData<T>& item);
    void IncreateSkillUseTime(SkillType skillType, int amount);
    // The entries, in order, still in Buy with a cost above 0.
    template <class T>
    static std::vector<const ShopItemData<T>*> GetAvailableItems(const std::vector<ShopItemData<T>>& items) {
        std::vector<const ShopItemData<T>*> out;
        for (const auto& e : items)
            if (ItemOwnership::Read(e.MemberName()) == ShopItem::State::Buy && e.cost > 0) out.push_back(&e);
        return out;
    }

    void VisitFields(engine::FieldVisitor& v) override;

private:
    template <class T>
    const ShopItemData<T>* Entry(T type) const;
};
