#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Input.h"
#include "engine/input/InputSettings.h"
#include "engine/math/Vector2.h"

namespace engine {

// The value of one control: a scalar in x (dims 1) or a 2D vector (dims 2).
struct ControlValue {
    Vector2 value;
    int dims = 1;
    // How far the control is from rest: |x| for scalars, the length for vectors.
    float actuation() const;
};

// A control named by a binding path such as "<Keyboard>/w", "<Gamepad>/leftStick",
// "<Gamepad>/buttonSouth", "<Mouse>/delta" or "<Pointer>/position", resolved onto the
// engine's device state. Names are matched without regard to case.
class InputControlPath {
public:
    enum class Kind { Key, GamepadButton, Stick, StickAxis, StickDirection, Dpad, MouseButton, Position, Delta, Press };
    enum class Device : uint8_t { Keyboard, Gamepad, Mouse, Pointer, Touchscreen };

    // Empty when the path names no control this engine has.
    static std::optional<InputControlPath> Parse(std::string_view path);
    // Key names as binding paths spell them: "w", "space", "leftShift", "1", "f5", "upArrow".
    static bool ParseKeyName(std::string_view name, KeyCode& out);

    const std::string& path() const { return path_; }
    // "Keyboard", "Gamepad", "Mouse", "Pointer" or "Touchscreen".
    const std::string& device() const { return device_; }
    Device deviceKind() const { return deviceKind_; }
    Kind kind() const { return kind_; }
    int dims() const;

    ControlValue Read(const DeviceState& devices, const InputSettings& settings) const;
    // Sets the control's raw state (keys, buttons, sticks, pointer position and press);
    // false for controls that only derive from others, such as deltas.
    bool Write(DeviceState& devices, const Vector2& value) const;

private:
    std::string path_, device_;
    Kind kind_ = Kind::Key;
    Device deviceKind_ = Device::Keyboard;
    int code_ = 0;   // key code, gamepad button, mouse button
    int stick_ = 0;  // 0 left, 1 right
    int axis_ = 0;   // 0 x, 1 y; for directions 0 up, 1 down, 2 left, 3 right
};

}  // namespace engine
