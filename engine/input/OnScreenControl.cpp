#include "engine/input/OnScreenControl.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/InputSystem.h"

namespace engine {

ENGINE_REGISTER_TYPE(OnScreenControl, Behaviour, "OnScreenControl");

void OnScreenControl::VisitFields(FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("controlPath", controlPath);
    v.Field("screenPosition", screenPosition);
    v.Field("size", size);
}

void OnScreenControl::OnEnable() {
    control_ = InputControlPath::Parse(controlPath);
    if (!control_) {
        Log::Warning("{} on '{}': '{}' is not a control it can drive", GetType().shortName, gameObject()->name(), controlPath);
        return;
    }
    connection_ = InputSystem::Get().onFeedDevices.Connect([this](DeviceState& d) { Feed(d); });
}

void OnScreenControl::OnDisable() {
    if (connection_) {
        if (auto* system = Engine::Current().FindModule<InputSystem>()) system->onFeedDevices.Disconnect(connection_);
        connection_ = 0;
    }
    pointer_.reset();
    if (control_ && (sent_.x != 0.f || sent_.y != 0.f)) SendDefaultValueToControl(Engine::Current().input());
}

bool OnScreenControl::Contains(const Vector2& p) const {
    return std::fabs(p.x - screenPosition.x) <= size.x * 0.5f && std::fabs(p.y - screenPosition.y) <= size.y * 0.5f;
}

void OnScreenControl::SendValueToControl(DeviceState& devices, const Vector2& value) {
    if (!control_ || (value.x == sent_.x && value.y == sent_.y)) return;
    sent_ = value;
    control_->Write(devices, value);
}

void OnScreenControl::Feed(DeviceState& d) {
    std::optional<Vector2> position;
    bool justPressed = false;
    if (pointer_) {
        if (*pointer_ < 0) {
            if (d.GetMouseButton(0)) position = d.mousePosition();
        } else {
            for (auto& t : d.touches())
                if (t.fingerId == *pointer_ && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled)
                    position = t.position;
        }
        if (!position) pointer_.reset();
    } else {
        for (auto& t : d.touches())
            if (t.phase == TouchPhase::Began && Contains(t.position)) {
                pointer_ = t.fingerId;
                position = t.position;
                break;
            }
        if (!pointer_ && d.GetMouseButtonDown(0) && Contains(d.mousePosition())) {
            pointer_ = -1;
            position = d.mousePosition();
        }
        justPressed = pointer_.has_value();
    }
    if (!pointer_ && sent_.x == 0.f && sent_.y == 0.f) return;  // idle: leave the device to others
    Process(d, position, justPressed);
}

}  // namespace engine
