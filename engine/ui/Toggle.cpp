/*
 * Keeps an on/off state and mirrors it in the enabled state of an optional graphic. Clicks and
 * setters meet in Set, which notifies listeners after the graphic is updated.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/Fields.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Graphic.h"

namespace engine {

ENGINE_REGISTER_TYPE(Toggle, Selectable, "Toggle");

void Toggle::Set(bool on, bool notify) {
    bool changed = on != isOn_;
    isOn_ = on;
    // Applied even when the state is unchanged, so a repeated call brings the graphic back in
    // line.
    if (Graphic* g = graphic.Get()) g->SetEnabled(isOn_);
    if (changed && notify) onValueChanged.Invoke(isOn_);
}

void Toggle::SetIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::OnEnable() {
    // VisitFields can load isOn_ without touching the graphic, so the two are matched here, with
    // no notification.
    if (Graphic* g = graphic.Get()) g->SetEnabled(isOn_);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::VisitFields(FieldVisitor& v) {
    Selectable::VisitFields(v);
    v.Field("isOn", isOn_);
    v.Field("graphic", graphic);
    v.Field("onValueChanged", onValueChanged);
}

}  // namespace engine
