#pragma once
#include "engine/core/Component.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "foundation/core/CatSkinType.h"
#include "foundation/state/EGameplayMode.h"

class Item;

// The Halloween world's display, a popup of the GM_UI queue, opened after the witch's intro
// (or at once when the intro was shown before). It counts the items broken in this visit
// against _iPointRequire; reaching it exactly wins the event skin. It hands over to the revive
// offer when the cat is caught and closes itself when the game leaves the Halloween mode. It
// listens from its first start until it is destroyed, also while hidden.
class UI_Halloween_Gameplay : public engine::Behaviour {
public:
    int _iPointRequire = 20;
    int _iPointCurrent = 0;  // items destroyed in this visit
    CatUtilities::CatSkinType _eCatSkinType = CatUtilities::CatSkinType::Skin_15;
    engine::Ref<engine::Slider> _sliderProgress;  // 0 to 1
    engine::Ref<engine::Text> _tmpProgress;       // "2 / 3"

    void OnHalloweenLoadingStart();
    // Throws std::out_of_range naming "to" for a mode outside the enumeration.
    void OnGameplayModeChange(EGameplayMode from, EGameplayMode to);
    void OnPlayerDestroyElement(Item* item);
    void OnPlayerDie();
    void OnPlayerClickRevive();

    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;
    void VisitFields(engine::FieldVisitor& v) override;

private:
    void ShowCount();
    void Win();
    bool subscribed_ = false;
};
