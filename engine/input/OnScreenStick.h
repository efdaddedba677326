#pragma once
#include "engine/input/OnScreenControl.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// An on-screen stick: the press point's offset from the area's centre, over `movementRange`
// (screen pixels, or canvas units for a widget, so it reads the same at any screen size) and
// clamped to length 1, is written to a stick control ("<Gamepad>/leftStick"). Letting go writes
// zero. An optional `knob` rectangle is moved by that offset.
class OnScreenStick : public OnScreenControl {
public:
    float movementRange = 50.f;
    Ref<RectTransform> knob;

    void VisitFields(FieldVisitor& v) override;
    void OnDisable() override;
    // The knob's offset from the centre in screen pixels, for drawing.
    Vector2 knobOffset() const { return sentValue() * (movementRange * unitScale()); }

protected:
    void Process(DeviceState& devices, const std::optional<Vector2>& pointerPosition, bool justPressed) override;
};

}  // namespace engine
