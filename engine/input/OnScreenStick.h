#pragma once
#include "engine/input/OnScreenControl.h"

namespace engine {

// An on-screen stick: the press point's offset from the area's centre, over `movementRange`
// pixels and clamped to length 1, is written to a stick control ("<Gamepad>/leftStick").
// Letting go writes zero.
class OnScreenStick : public OnScreenControl {
public:
    float movementRange = 50.f;

    void VisitFields(FieldVisitor& v) override;
    // The knob's offset from the centre in pixels, for drawing.
    Vector2 knobOffset() const { return sentValue() * movementRange; }

protected:
    void Process(DeviceState& devices, const std::optional<Vector2>& pointerPosition, bool justPressed) override;
};

}  // namespace engine
