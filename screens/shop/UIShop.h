#pragma once
#include <string>
#include <vector>

#include "engine/core/Enum.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "foundation/pools/MiniPool.h"
#include "foundation/ui/ButtonBase.h"
#include "foundation/ui/UICanvas.h"
#include "screens/shop/ItemOwnership.h"
#include "screens/shop/ShopItem.h"
#include "screens/shop/ShopItemData.h"

class ButtonState;
class ShopBar;

// The shop: the catalogue's hats and skins in two tabs, bought with coins or by a rewarded
// ad, and equipped. Ownership lives in the preference store under each item's member name.
class UIShop : public UICanvas {
public:
    ENGINE_NESTED_ENUM(ShopType, int, Hat = 0, Skin = 1)
    static constexpr int kPoolSize = 10;
    static constexpr const char* kHasSkinDefault = "Has_Skin_Default";
    static constexpr const char* kFirstOpenCreative = "FirstOpenCreative";

    engine::Ref<ShopData> data;
    engine::Ref<ShopItem> prefab;  // the cell template
    engine::Ref<engine::Transform> content;
    std::vector<engine::Ref<ShopBar>> shopBars;  // [0]: the tab shown on creation and every open
    engine::Ref<ButtonState> buttonState;
    engine::Ref<ButtonBase> getItBtn;
    engine::Ref<ButtonBase> adsBtn;
    MiniPool<ShopItem> miniPool;
    engine::Ref<ShopBar> currentBar;
    engine::Ref<ShopItem> itemEquiped;
    engine::Ref<ShopItem> currentItem;
    engine::Ref<engine::Image> itemIcon;
    engine::Ref<engine::GameObject> notEnoughCoin;

    // The current tab's type (Hat when no tab is current).
    ShopType shopType() const;

    // Shows the screen, fills shopBars[0], sets the state Shop; the base open is not run.
    void Open() override;
    // The base close, then GamePlay, an interstitial asked for and the cat re-dressed.
    void CloseDirectly() override;

    // Makes the tab current and fills its cells; the first fillings make the first-run grant
    // and the creative build's purchases.
    void SelectBar(ShopBar* shopBar);
    // Selects a cell; a Bought cell is equipped at once when canAutoEquip. Throws
    // std::out_of_range for a Buy cell whose cost type is outside ECostType.
    void SelectItem(ShopItem* item, bool canAutoEquip);
    void EquipButton();
    // Buys the selected cell with coins, or shows the not-enough-coin notice.
    void BuyButton();
    // Unlocks the selected cell by a rewarded ad (without taking coins).
    void AdsBtn();

    template <class T>
    static ShopItem::State GetState(T t) { return ItemOwnership::Read(engine::EnumName(t)); }
    static ShopItem::State GetState(const ShopItem::ItemType& t);

    // Equips the tab's entry by id and closes the shop (also a hidden one).
    void EquipItem(ShopType type, int id);
    // Equips a rewarded entry and re-dresses the cat; the screen is neither opened nor closed.
    template <class T>
    void EquipItemFromReward(const ShopItemData<T>& item) {
        EquipFromReward(GetShopTypeFromEnum(ShopItem::ItemType(item.type)), item.id, engine::EnumName(item.type));
    }
    // Throws std::invalid_argument "Unknown item type" for an empty value.
    static ShopType GetShopTypeFromEnum(const ShopItem::ItemType& type);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void VisitFields(engine::FieldVisitor& v) override;

private:
    bool created_ = false;
    // The creation work: the pooled cells, the tabs given the shop, the first filling.
    void EnsureCreated();
    void BuySuccessItem(ShopItem* item, bool payCoins);
    ShopBar* FindBar(ShopType type) const;
    ShopItem* FindActiveCell(int id) const;
    // Fills the tab and equips its cell of that id; the warnings name `typeName`.
    void EquipInTab(ShopType tab, int id, const std::string& typeName);
    void EquipFromReward(ShopType tab, int id, const std::string& typeName);
    static void Redress();
};
