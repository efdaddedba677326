#pragma once
#include "engine/core/GameObject.h"
#include "gameplay/character/Character.h"

// The cat shown during the visual level-up: always the two-foot form, playing "levelUp".
class LevelUpSkin : public Character {
public:
    engine::Ref<engine::GameObject> vfx_LevelUp;
    CatUtilities::CatSkinType catSkinType = CatUtilities::CatSkinType::Skin_Default;
    CatUtilities::HatType hatType = CatUtilities::HatType::HAT_None;

    // Plays the effect at its position and wears the player's stored clothes.
    void OnInit() override;
    void WearClothes() override;
    void ChangeSkin(CatUtilities::CatSkinType skinType) override;

    void VisitFields(engine::FieldVisitor& v) override;
};
