/*
 * Shows the replay button at once and holds the decline button back through nothankShow_, which
 * calls ActiveNothankBtn when kNothankDelay has passed. The delay belongs to one showing: Open
 * begins it and OnDisable cancels it.
 */
#include "screens/system/ReplayPopup.h"

#include "engine/core/Fields.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/audio/VibrationController.h"
#include "screens/system/SystemPopups.h"

ENGINE_REGISTER_TYPE(ReplayPopup, UICanvas, "ReplayPopup");
ENGINE_REGISTER_METHOD(ReplayPopup, ActiveNothankBtn);

void ReplayPopup::Open() {
    UICanvas::Open();
    // Vibration is optional; without a controller the popup opens silently.
    if (VibrationController* v = VibrationController::TryGetInstance()) v->PlayVibrate(CameraShakeType::moderate);
    if (replayBtn) replayBtn->SetActive(true);
    // Each opening starts its own delay; a pending one from an earlier opening was dropped on disable.
    nothankShow_.Begin(*this, nothankBtn ? nothankBtn->gameObject() : nullptr, kNothankDelay, false,
                       [this] { ActiveNothankBtn(); });
}

void ReplayPopup::ActiveNothankBtn() {
    if (nothankBtn) nothankBtn->SetActive(true);
}

// Closes after 0.3 s when isScale is set, otherwise with a delay of 0.
void ReplayPopup::CloseBtnWithScale() { Close(isScale ? 0.3f : 0.f); }

void ReplayPopup::OnEnable() {
    system_popups::Bind(replayBtn, this, &ReplayPopup::ReplayButton);
    system_popups::Bind(nothankBtn, this, &ReplayPopup::CloseButton);
}

void ReplayPopup::OnDisable() {
    // The delayed callback captures this, so it must not stay pending once the popup is disabled.
    nothankShow_.Cancel();
    system_popups::Unbind(replayBtn, this, &ReplayPopup::ReplayButton);
    system_popups::Unbind(nothankBtn, this, &ReplayPopup::CloseButton);
}

void ReplayPopup::VisitFields(engine::FieldVisitor& v) {
    UICanvas::VisitFields(v);
    v.Field("replayBtn", replayBtn);
    v.Field("nothankBtn", nothankBtn);
    v.Field("isScale", isScale);
}
