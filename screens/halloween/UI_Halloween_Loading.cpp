/*
 * Runs a timed bar from 0 to 100 and reports both of its ends to the hub. Enabling raises the
 * start event and launches the tween; completion raises the done event and closes the screen. The
 * length comes from _fDuration alone and measures no real work.
 */
#include "screens/halloween/UI_Halloween_Loading.h"

#include <string>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/Tweens.h"
#include "foundation/hub/GM.h"
#include "foundation/hub/GM_Action.h"
#include "foundation/hub/GM_UI.h"
#include "sdk/remote/FireBaseBridge.h"

ENGINE_REGISTER_TYPE(UI_Halloween_Loading, engine::Behaviour, "UI_Halloween_Loading");

namespace {

GM_Action* Actions() {
    GM* gm = GM::TryGetInstance();
    return gm ? gm->action.Get() : nullptr;
}

}  // namespace

void UI_Halloween_Loading::OnEnable() {
    QUAV::FireBaseBridge::Instant()->LogEventWithOneParam("halloween_log");
    GM_Action* action = Actions();
    // Raised before the tween is launched, so listeners can reset their state ahead of the first
    // progress step.
    if (action && action->OnHalloweenLoadingStart.HasHandlers()) action->OnHalloweenLoadingStart.Raise();
    if (!_sliderProgress) engine::Log::Warning("UI_Halloween_Loading '{}': no _sliderProgress", gameObject()->name());
    SetProgress(0.f);
    // A bar still running from an earlier showing must not close this one.
    engine::Tweens::Kill(this);
    // The callbacks hold this reference and test it on each call, so they do nothing if the screen
    // has been destroyed.
    engine::Ref<UI_Halloween_Loading> self(this);
    engine::Tweens::Value(0.f, 100.f, _fDuration,
                          [self](float v) {
                              if (UI_Halloween_Loading* s = self.Get()) s->SetProgress(v);
                          })
        .SetEase(engine::Ease::Linear)
        .SetTarget(this)
        .OnComplete([self] {
            if (UI_Halloween_Loading* s = self.Get()) s->OnLoadingDone();
        });
}

// Kill finds the tween by the target set in OnEnable. A screen hidden early therefore does not go
// on to report that loading is done.
void UI_Halloween_Loading::OnDisable() { engine::Tweens::Kill(this); }

void UI_Halloween_Loading::SetProgress(float value) {
    engine::Slider* slider = _sliderProgress.Get();
    if (slider) slider->SetValue(value);
    // Reads back what the slider accepted, so the text agrees with the bar if the slider limits
    // the value. The cast drops the fraction: 99.9 shows as "99%".
    const float shown = slider ? slider->value() : value;
    if (engine::Text* text = _tmpProgress.Get()) text->SetText(std::to_string(static_cast<int>(shown)) + "%");
}

void UI_Halloween_Loading::OnLoadingDone() {
    QUAV::FireBaseBridge::Instant()->LogEventWithOneParam("halloween_success");
    GM_Action* action = Actions();
    // Listeners are told before the screen closes, so they run while it still covers the change.
    if (action && action->OnHalloweenLoadingDone.HasHandlers()) action->OnHalloweenLoadingDone.Raise();
    GM* gm = GM::TryGetInstance();
    if (GM_UI* ui = gm ? gm->ui.Get() : nullptr) ui->CloseUI<UI_Halloween_Loading>();
    else engine::Log::Error("UI_Halloween_Loading: no GM_UI to close the loading screen");
}

void UI_Halloween_Loading::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("_fDuration", _fDuration);
    v.Field("_sliderProgress", _sliderProgress);
    v.Field("_tmpProgress", _tmpProgress);
}
