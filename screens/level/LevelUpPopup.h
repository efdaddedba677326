#pragma once
#include "engine/ui/Text.h"
#include "foundation/ui/ButtonBase.h"
#include "foundation/ui/UICanvas.h"

// The popup of a level-up: shows the coins of the new level; its claim button hides the MREC,
// asks for an interstitial and closes it 0.3 s later. It grants nothing itself: the level flow
// pays the coins after it has closed.
class LevelUpPopup : public UICanvas {
public:
    engine::Ref<ButtonBase> claimBtn;
    engine::Ref<engine::Text> moneyText;

    // "X{0}" with the amount.
    void SetMoneyText(int money);
    // The base open; the creative build closes at once and does nothing more, otherwise the
    // popup sound and the MREC under "mrec_on_off_Level_up".
    void Open() override;
    void OnClaimBtn();

    void OnEnable() override;
    void OnDisable() override;
    void VisitFields(engine::FieldVisitor& v) override;
};
