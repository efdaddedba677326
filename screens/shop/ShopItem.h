#pragma once
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "screens/shop/ShopItemData.h"

class UIShop;

// One cell of the shop: an item's icon, price and ownership state.
class ShopItem : public engine::Behaviour {
public:
    // Ownership and display state; only Buy, Bought and Equipped are ever stored.
    ENGINE_NESTED_ENUM(State, int, Buy = 0, Bought = 1, Equipped = 2, Selecting = 3)
    // The item's boxed enum value.
    using ItemType = std::variant<std::monostate, CatUtilities::HatType, CatUtilities::CatSkinType>;

    engine::Ref<engine::Button> itemBtn;
    std::vector<engine::Ref<engine::GameObject>> stateObjects;  // one per State, in order
    engine::Ref<UIShop> shop;
    std::vector<engine::Color> colorBg;  // never read
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Image> bgIcon;  // never read
    engine::Ref<engine::Image> _imgFish;
    State state = State::Buy;
    engine::Ref<engine::GameObject> costHolder;
    engine::Ref<engine::Text> textCost;
    engine::Ref<engine::GameObject> adsHolder;
    ItemType Type;
    const ShopItemData<>* data = nullptr;  // the catalogue entry, owned by the shop's asset

    engine::Image* Icon() const { return icon.Get(); }
    // The member name of Type, the item's ownership key; empty when no item is set.
    std::string MemberName() const;

    void SetShop(UIShop* s);
    // Shows the entry and the price display of its cost type; `id` is not used. Throws
    // std::out_of_range for a cost type outside ECostType.
    template <class T>
    void SetData(int id, const ShopItemData<T>& itemData, UIShop* s) {
        Type = itemData.type;
        data = &itemData;
        SetShop(s);
        ShowEntry();
    }
    void SetState(State s);
    // The cell's click: "user_click", the switch sound, then the shop's selection.
    void SelectButton();

    void OnEnable() override;
    void OnDisable() override;
    void VisitFields(engine::FieldVisitor& v) override;

private:
    void ShowEntry();
};
