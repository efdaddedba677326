#include "engine/input/OnScreenStick.h"

#include <cmath>

#include "engine/core/Fields.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

ENGINE_REGISTER_TYPE(OnScreenStick, OnScreenControl, "OnScreenStick");

void OnScreenStick::VisitFields(FieldVisitor& v) {
    OnScreenControl::VisitFields(v);
    v.Field("movementRange", movementRange);
}

void OnScreenStick::Process(DeviceState& devices, const std::optional<Vector2>& pointerPosition, bool) {
    if (!pointerPosition || movementRange <= 0.f) {
        SendDefaultValueToControl(devices);
        return;
    }
    Vector2 v = (*pointerPosition - screenPosition) / movementRange;
    float m = std::sqrt(v.x * v.x + v.y * v.y);
    if (m > 1.f) v = v / m;
    SendValueToControl(devices, v);
}

}  // namespace engine
