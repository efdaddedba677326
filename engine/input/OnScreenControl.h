#pragma once
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/input/InputControlPath.h"

namespace engine {

// A screen area that acts as a control of a virtual device (usually the gamepad): it follows
// the pointer or finger that pressed inside it and writes the control named by `controlPath`
// into the device state at the start of each input step.
//
// `screenPosition` is the area's centre in screen pixels (origin bottom left, y up) and `size`
// its width and height. What it writes counts in the same frame: sticks are read in that step
// and a written button shows in the frame view at once, so its action runs in the frame of the press.
class OnScreenControl : public Behaviour {
public:
    std::string controlPath;
    Vector2 screenPosition;
    Vector2 size{160.f, 160.f};

    void VisitFields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    bool pressed() const { return pointer_.has_value(); }
    // The value last written to the control.
    Vector2 sentValue() const { return sent_; }

protected:
    // Called each input step with the tracked pointer (or none once it let go).
    virtual void Process(DeviceState& devices, const std::optional<Vector2>& pointerPosition, bool justPressed) = 0;
    bool Contains(const Vector2& screenPoint) const;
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
