#pragma once
#include <string>

#include "engine/math/Color.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/SkeletonAnimation.h"
#include "foundation/core/CatSkinType.h"
#include "foundation/ui/BaseGUI_ScaleAnim.h"

// The Halloween win: a chest that opens 2 s (unscaled) after each showing and at 3 s gives
// way to the event skin, or to coins when the skin was owned before the win. Its claim
// buttons equip the skin or add the coins and close it.
class UI_Halloween_RewardPopup : public BaseGUI_ScaleAnim {
public:
    static constexpr float kOpenChestAt = 2.f;
    static constexpr float kRevealAt = 3.f;

    engine::Color _colorNormal = engine::Color::white();
    float _fDurationChestOut = 0.3f;
    float _fDurationItemIn = 0.4f;
    int _iFishAmount = 200;
    engine::Ref<engine::Image> _imgGlow;
    engine::Ref<engine::GameObject> _objChestGroup;
    engine::Ref<engine::SkeletonAnimation> _animCat;
    engine::Ref<engine::GameObject> _objRewardGroup;
    engine::Ref<engine::GameObject> _objRewardItemGroup;
    engine::Ref<engine::GameObject> _objRewardFishGroup;
    engine::Ref<engine::Button> _btnClaimItem;
    engine::Ref<engine::Button> _btnClaimFish;
    CatUtilities::CatSkinType eCatSkinType = CatUtilities::CatSkinType::Skin_15;
    bool owned = false;  // owned before the win: coins instead of the skin

    void OnCreated() override;
    void OnActivated() override;
    void OnDeactivated() override;
    void OnClickBtnClaim();
    void OnClickBtnClaimFish();

    void VisitFields(engine::FieldVisitor& v) override;

private:
    std::string StepId() const;
    void OpenChest();
    void Reveal();
};
