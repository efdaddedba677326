#pragma once
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/events/Delegate.h"
#include "engine/input/InputControlPath.h"

namespace engine {

class RectTransform;

// A screen area that acts as a control of a virtual device (usually the gamepad): it follows
// the pointer or finger that pressed inside it and writes the control named by `controlPath`
// into the device state at the start of each input step.
//
// As a widget (its object has a RectTransform under a canvas) the area is that rectangle, so it
// follows the canvas scaler, and a press counts only when the event system's raycast finds the
// object (or a child of it) topmost there: a popup over it, or its image with raycasts off,
// takes the press away. Otherwise `screenPosition` is the area's centre in screen pixels (origin
// bottom left, y up) and `size` its width and height. What it writes counts in the same frame:
// sticks are read in that step and a written button shows in the frame view at once, so its
// action runs in the frame of the press.
class OnScreenControl : public Behaviour {
public:
    std::string controlPath;
    Vector2 screenPosition;
    Vector2 size{160.f, 160.f};
    // Raised in the input step in which the control takes a new press.
    Delegate<void()> OnPressTaken;

    void VisitFields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    bool pressed() const { return pointer_.has_value(); }
    // The value last written to the control.
    Vector2 sentValue() const { return sent_; }

    // Its rectangle when it is a widget, else null.
    RectTransform* widgetRect() const;
    // The area's centre and size in screen pixels.
    Vector2 areaCenter() const;
    Vector2 areaSize() const;
    // Screen pixels per authored unit: the canvas's scale for a widget, 1 otherwise.
    float unitScale() const;

protected:
    // Called each input step with the tracked pointer (or none once it let go).
    virtual void Process(DeviceState& devices, const std::optional<Vector2>& pointerPosition, bool justPressed) = 0;
    // Whether a press starting at the point is this control's.
    bool TakesPress(const Vector2& screenPoint) const;
    void SendValueToControl(DeviceState& devices, const Vector2& value);
    void SendDefaultValueToControl(DeviceState& devices) { SendValueToControl(devices, Vector2{}); }

private:
    void Feed(DeviceState& devices);

    std::optional<InputControlPath> control_;
    std::optional<int> pointer_;  // -1 the mouse, else a finger id
    Vector2 sent_;
    int connection_ = 0;
};

}  // namespace engine
