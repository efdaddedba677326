/*
 * Lets a pointer on screen drive a device control. While enabled, Feed runs at the start of each
 * input step: it claims a pointer that goes down on the control, follows that one until it lifts,
 * and passes its position to Process, which the derived control turns into a value. The last value
 * sent is remembered, both to skip repeated writes and to tell when the control is idle.
 */
#include "engine/input/OnScreenControl.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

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
        // Uses FindModule rather than Get so that a missing input system just skips the
        // disconnect.
        if (auto* system = Engine::Current().FindModule<InputSystem>()) system->onFeedDevices.Disconnect(connection_);
        connection_ = 0;
    }
    pointer_.reset();
    // Feed no longer runs after this, so a control disabled while held has to be reset here.
    if (control_ && (sent_.x != 0.f || sent_.y != 0.f)) SendDefaultValueToControl(Engine::Current().input());
}

RectTransform* OnScreenControl::widgetRect() const {
    auto* rt = dynamic_cast<RectTransform*>(transform());
    return rt && gameObject()->GetComponentInParent<Canvas>(true) ? rt : nullptr;
}

Vector2 OnScreenControl::areaCenter() const {
    if (RectTransform* rt = widgetRect()) {
        Vector3 c = rt->worldCenter();
        return {c.x, c.y};
    }
    return screenPosition;
}

Vector2 OnScreenControl::areaSize() const {
    if (RectTransform* rt = widgetRect()) {
        Vector3 corners[4];
        rt->GetWorldCorners(corners);
        return {std::fabs(corners[2].x - corners[0].x), std::fabs(corners[2].y - corners[0].y)};
    }
    return size;
}

float OnScreenControl::unitScale() const {
    if (!widgetRect()) return 1.f;
    Canvas* canvas = gameObject()->GetComponentInParent<Canvas>(true);
    float s = canvas->rootCanvas()->scaleFactor();
    return s > 0.f ? s : 1.f;
}

bool OnScreenControl::TakesPress(const Vector2& p) const {
    if (widgetRect()) {
        // The raycast decides, as it does for every other widget: topmost target, canvas order,
        // canvas groups, masks and raycast flags all count.
        GameObject* hit = EventSystem::Of(Engine::Current()).Raycast(p).gameObject;
        for (Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent())
            if (t == transform()) return true;
        return false;
    }
    // The size is centred on screenPosition with edges included: width 100 at x = 200 takes
    // presses from 150 to 250.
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
        // -1 stands for the mouse; other values are finger ids.
        if (*pointer_ < 0) {
            if (d.GetMouseButton(0)) position = d.mousePosition();
        } else {
            for (auto& t : d.touches())
                if (t.fingerId == *pointer_ && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled)
                    position = t.position;
        }
        if (!position) pointer_.reset();
    } else {
        // Only a touch that began this frame can claim the control, so a finger sliding in from
        // outside does not press it. The mouse is tried after touches.
        for (auto& t : d.touches())
            if (t.phase == TouchPhase::Began && TakesPress(t.position)) {
                pointer_ = t.fingerId;
                position = t.position;
                break;
            }
        if (!pointer_ && d.GetMouseButtonDown(0) && TakesPress(d.mousePosition())) {
            pointer_ = -1;
            position = d.mousePosition();
        }
        justPressed = pointer_.has_value();
    }
    // sent_ is still nonzero on the frame the pointer lifts, so Process runs once more with no
    // position and can send the rest value; after that the control stays quiet.
    if (!pointer_ && sent_.x == 0.f && sent_.y == 0.f) return;  // idle: leave the device to others
    Process(d, position, justPressed);
    if (justPressed) OnPressTaken();
}

}  // namespace engine
