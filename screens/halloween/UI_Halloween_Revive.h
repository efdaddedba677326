#pragma once
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/ui/BaseGUI_ScaleAnim.h"
#include "foundation/ui/DelayedShow.h"

// The offer shown when the cat is caught in the Halloween world: a countdown of _fTimeOut
// seconds, a revive for a rewarded ad, and a decline button that shows _fDelayNoThanks seconds
// (unscaled) after each opening. Running out or declining sends the cat back to the town.
class UI_Halloween_Revive : public BaseGUI_ScaleAnim {
public:
    float _fTimeOut = 10.f;
    float _fDelayNoThanks = 3.f;
    engine::Ref<engine::Image> _imgCircleProgressOut;  // radial fill, 1 to 0
    engine::Ref<engine::Text> _tmpProgress;            // whole seconds left
    engine::Ref<engine::Button> _btnRevive;
    engine::Ref<engine::Button> _btnNoThanks;

    void OnCreated() override;
    void OnActivated() override;
    void OnDeactivated() override;
    void OnClickRevive();
    void OnClickNoThanks();

    // The countdown's tweens: the seconds text and the radial fill.
    std::string CountdownId() const;
    std::string FillId() const;

    void VisitFields(engine::FieldVisitor& v) override;

private:
    void KillCountdown();
    void SendHome();
    void OnRevived();
    DelayedShow noThanksShow_;
    int opening_ = 0;  // which opening a rewarded request belongs to
};
