/*
 * Turns the tracked pointer into a stick value and moves the knob to match. The value goes out
 * through the base class first, and the knob is then placed from what sentValue() reports.
 */
#include "engine/input/OnScreenStick.h"

#include <cmath>

#include "engine/core/Fields.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

ENGINE_REGISTER_TYPE(OnScreenStick, OnScreenControl, "OnScreenStick");

void OnScreenStick::VisitFields(FieldVisitor& v) {
    OnScreenControl::VisitFields(v);
    v.Field("movementRange", movementRange);
    v.Field("knob", knob);
}

void OnScreenStick::Process(DeviceState& devices, const std::optional<Vector2>& pointerPosition, bool) {
    const float range = movementRange * unitScale();
    if (!pointerPosition || range <= 0.f) {
        SendDefaultValueToControl(devices);
    } else {
        // With movementRange 50 at scale 2 the range is 100 pixels, so a pointer 50 pixels right
        // of centre sends (0.5, 0).
        Vector2 v = (*pointerPosition - areaCenter()) / range;
        float m = std::sqrt(v.x * v.x + v.y * v.y);
        if (m > 1.f) v = v / m;
        SendValueToControl(devices, v);
    }
    if (RectTransform* k = knob.Get()) {
        Vector2 at = sentValue() * movementRange;
        if (!(k->anchoredPosition() == at)) k->SetAnchoredPosition(at);
    }
}

void OnScreenStick::OnDisable() {
    OnScreenControl::OnDisable();
    if (RectTransform* k = knob.Get()) k->SetAnchoredPosition(Vector2::zero());
}

}  // namespace engine
