#pragma once
#include "engine/core/Component.h"
#include "foundation/core/CatSkinType.h"
#include "foundation/core/HatType.h"
#include "screens/shop/UIShop.h"

class Skin;

// A preview cat dressed from the stored choice and by the shop's tries.
class PlayerViewShop : public engine::Behaviour {
public:
    engine::Ref<Skin> currentSkin;
    CatUtilities::CatSkinType catSkinType = CatUtilities::CatSkinType::Skin_Default;
    CatUtilities::HatType hatType = CatUtilities::HatType::HAT_None;

    void OnInit();
    void OnTakeClothsData();
    void WearClothes();
    void ChangeCatSkin(CatUtilities::CatSkinType t);
    // HAT_None takes the hat off; any other hat is put on.
    void ChangeHat(CatUtilities::HatType h);
    // Skin tab: stores and shows the skin; Hat tab: shows the hat without storing it.
    void TryCloth(UIShop::ShopType shopType, int type);

    void VisitFields(engine::FieldVisitor& v) override;
};
