#pragma once
#include "engine/core/Component.h"
#include "engine/ui/Image.h"
#include "screens/shop/UIShop.h"

// One tab button of the shop.
class ShopBar : public engine::Behaviour {
public:
    engine::Ref<engine::Image> bg;
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Sprite> activeSprite;
    engine::Ref<engine::Sprite> disableSprite;
    engine::Ref<engine::Sprite> activeBGSprite;
    engine::Ref<engine::Sprite> disableBGSprite;
    UIShop::ShopType type = UIShop::ShopType::Hat;
    engine::Ref<UIShop> shop;

    UIShop::ShopType Type() const { return type; }
    void SetShop(UIShop* s) { shop = s; }
    // Passes this tab to its shop (bound to the tab button by an authored call).
    void Select();
    void Active(bool active);

    void VisitFields(engine::FieldVisitor& v) override;
};
