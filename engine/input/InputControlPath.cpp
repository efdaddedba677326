/*
 * Resolves a binding path once into a few codes, then uses those codes to read or write the device
 * state without looking at the text again. Parse takes the device from between '<' and '>/', tries
 * the control names that device has, and leaves a kind plus whichever of code, stick and axis that
 * kind needs. Read and Write both switch on the kind, so a new kind needs a case in each, and one
 * in dims if it is two-dimensional. Read passes sticks through the settings' dead zones, while
 * Write stores what it is given.
 */
#include "engine/input/InputControlPath.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <utility>

namespace engine {
namespace {

// The size check comes first so that b[i] stays in range. The casts matter because std::tolower is
// undefined for negative char values.
bool Same(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

struct NamedKey {
    const char* name;
    KeyCode code;
};
// Only keys whose code cannot be computed from the name are listed; ParseKeyName works out
// letters, digits and F1 to F12 by arithmetic.
constexpr std::array kNamedKeys{
    NamedKey{"space", KeyCode::Space},         NamedKey{"enter", KeyCode::Return},
    NamedKey{"escape", KeyCode::Escape},       NamedKey{"tab", KeyCode::Tab},
    NamedKey{"backspace", KeyCode::Backspace}, NamedKey{"delete", KeyCode::Delete},
    NamedKey{"upArrow", KeyCode::UpArrow},     NamedKey{"downArrow", KeyCode::DownArrow},
    NamedKey{"leftArrow", KeyCode::LeftArrow}, NamedKey{"rightArrow", KeyCode::RightArrow},
    NamedKey{"leftShift", KeyCode::LeftShift}, NamedKey{"rightShift", KeyCode::RightShift},
    NamedKey{"leftCtrl", KeyCode::LeftControl}, NamedKey{"rightCtrl", KeyCode::RightControl},
    NamedKey{"leftAlt", KeyCode::LeftAlt},     NamedKey{"rightAlt", KeyCode::RightAlt},
};

struct NamedButton {
    const char* name;
    GamepadButton button;
};
// The four face buttons have two spellings each. The "dpad/..." names are compared as whole
// strings, slash included, so no separate parsing of the dpad's parts is needed.
constexpr std::array kPadButtons{
    NamedButton{"buttonSouth", GamepadButton::South},   NamedButton{"buttonEast", GamepadButton::East},
    NamedButton{"buttonWest", GamepadButton::West},     NamedButton{"buttonNorth", GamepadButton::North},
    NamedButton{"a", GamepadButton::South},             NamedButton{"b", GamepadButton::East},
    NamedButton{"x", GamepadButton::West},              NamedButton{"y", GamepadButton::North},
    NamedButton{"start", GamepadButton::Start},         NamedButton{"select", GamepadButton::Select},
    NamedButton{"leftShoulder", GamepadButton::LeftShoulder}, NamedButton{"rightShoulder", GamepadButton::RightShoulder},
    NamedButton{"leftStickPress", GamepadButton::LeftStickPress},
    NamedButton{"rightStickPress", GamepadButton::RightStickPress},
    NamedButton{"dpad/up", GamepadButton::DpadUp},       NamedButton{"dpad/down", GamepadButton::DpadDown},
    NamedButton{"dpad/left", GamepadButton::DpadLeft},   NamedButton{"dpad/right", GamepadButton::DpadRight},
};

// The index found here is stored in axis_, and Read depends on this order: 0 and 1 are vertical, 0
// and 3 point the positive way.
const char* const kDirections[] = {"up", "down", "left", "right"};

// The first touch still on the screen, if any.
const Touch* PrimaryTouch(const DeviceState& d) {
    for (auto& t : d.touches())
        if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) return &t;
    return nullptr;
}

}  // namespace

float ControlValue::actuation() const {
    // Taking the absolute value lets a stick axis at -0.8 count as 0.8; the vector (0.6, -0.8) has
    // actuation 1.
    return dims == 1 ? std::fabs(value.x) : std::sqrt(value.x * value.x + value.y * value.y);
}

bool InputControlPath::ParseKeyName(std::string_view name, KeyCode& out) {
    if (name.size() == 1) {
        char c = static_cast<char>(std::tolower(static_cast<unsigned char>(name[0])));
        // Relies on the letter codes being consecutive: 'd' becomes KeyCode::A + 3. The digits
        // below work the same way from Alpha0.
        if (c >= 'a' && c <= 'z') { out = static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (c - 'a')); return true; }
        if (c >= '0' && c <= '9') { out = static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (c - '0')); return true; }
        return false;
    }
    for (auto& k : kNamedKeys)
        if (Same(name, k.name)) { out = k.code; return true; }
    // A lone "f" was already taken as the letter above. "f12" builds n as 1, then 12; "f0" and
    // "f13" parse as numbers but fail the range check. At most two digits get through, so n cannot
    // overflow.
    if ((name[0] == 'f' || name[0] == 'F') && name.size() <= 3) {
        int n = 0;
        for (size_t i = 1; i < name.size(); ++i) {
            if (!std::isdigit(static_cast<unsigned char>(name[i]))) return false;
            n = n * 10 + (name[i] - '0');
        }
        if (n >= 1 && n <= 12) { out = static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + n - 1); return true; }
    }
    return false;
}

std::optional<InputControlPath> InputControlPath::Parse(std::string_view path) {
    if (path.size() < 4 || path[0] != '<') return std::nullopt;
    // Since path[0] is '<', a match is at index 1 or later and close - 1 below cannot wrap.
    auto close = path.find(">/");
    if (close == std::string_view::npos) return std::nullopt;
    std::string_view device = path.substr(1, close - 1);
    std::string_view control = path.substr(close + 2);
    InputControlPath p;
    p.path_ = std::string(path);

    // Matches the stick name as a prefix and hands back what follows: "rightStick/y" gives stick 1
    // and rest "/y". An empty rest means the whole stick.
    auto stickOf = [&](std::string_view c, int& stick, std::string_view& rest) {
        for (int s = 0; s < 2; ++s) {
            std::string_view name = s == 0 ? "leftStick" : "rightStick";
            if (c.size() >= name.size() && Same(c.substr(0, name.size()), name)) {
                stick = s;
                rest = c.substr(name.size());
                return true;
            }
        }
        return false;
    };

    if (Same(device, "Keyboard")) {
        p.device_ = "Keyboard";
        p.deviceKind_ = Device::Keyboard;
        KeyCode k;
        if (!ParseKeyName(control, k)) return std::nullopt;
        p.kind_ = Kind::Key;
        p.code_ = static_cast<int>(k);
        return p;
    }
    if (Same(device, "Gamepad")) {
        p.device_ = "Gamepad";
        p.deviceKind_ = Device::Gamepad;
        // The table must be searched before stickOf: "leftStickPress" also starts with
        // "leftStick", and would be left with the rest "Press", which names nothing.
        for (auto& b : kPadButtons)
            if (Same(control, b.name)) {
                p.kind_ = Kind::GamepadButton;
                p.code_ = static_cast<int>(b.button);
                return p;
            }
        if (Same(control, "dpad")) { p.kind_ = Kind::Dpad; return p; }
        std::string_view rest;
        if (stickOf(control, p.stick_, rest)) {
            if (rest.empty()) { p.kind_ = Kind::Stick; return p; }
            if (Same(rest, "/x") || Same(rest, "/y")) {
                p.kind_ = Kind::StickAxis;
                p.axis_ = Same(rest, "/x") ? 0 : 1;
                return p;
            }
            for (int d = 0; d < 4; ++d)
                if (rest.size() > 1 && rest[0] == '/' && Same(rest.substr(1), kDirections[d])) {
                    p.kind_ = Kind::StickDirection;
                    p.axis_ = d;
                    return p;
                }
        }
        return std::nullopt;
    }
    if (Same(device, "Mouse")) {
        p.device_ = "Mouse";
        p.deviceKind_ = Device::Mouse;
        const char* buttons[] = {"leftButton", "rightButton", "middleButton"};
        for (int b = 0; b < 3; ++b)
            if (Same(control, buttons[b])) { p.kind_ = Kind::MouseButton; p.code_ = b; return p; }
        if (Same(control, "position")) { p.kind_ = Kind::Position; return p; }
        if (Same(control, "delta")) { p.kind_ = Kind::Delta; return p; }
        return std::nullopt;
    }
    if (Same(device, "Pointer") || Same(device, "Touchscreen")) {
        // The canonical spelling is stored whatever case the path used, which is why the next line
        // can compare it exactly.
        p.device_ = Same(device, "Pointer") ? "Pointer" : "Touchscreen";
        p.deviceKind_ = p.device_ == "Pointer" ? Device::Pointer : Device::Touchscreen;
        // "primaryTouch/" is 13 characters long and is dropped, so "primaryTouch/position" and
        // "position" give the same control. The path kept in path_ stays as written.
        if (p.deviceKind_ == Device::Touchscreen && control.size() > 13 && Same(control.substr(0, 13), "primaryTouch/"))
            control = control.substr(13);
        if (Same(control, "position")) { p.kind_ = Kind::Position; return p; }
        if (Same(control, "delta")) { p.kind_ = Kind::Delta; return p; }
        if (Same(control, "press")) { p.kind_ = Kind::Press; return p; }
        return std::nullopt;
    }
    return std::nullopt;
}

int InputControlPath::dims() const {
    switch (kind_) {
        case Kind::Stick:
        case Kind::Dpad:
        case Kind::Position:
        case Kind::Delta: return 2;
        default: return 1;
    }
}

ControlValue InputControlPath::Read(const DeviceState& d, const InputSettings& s) const {
    ControlValue out;
    out.dims = dims();
    auto b = [](bool on) { return Vector2{on ? 1.f : 0.f, 0.f}; };
    Vector2 stick = stick_ == 0 ? d.leftStick() : d.rightStick();
    // Only pointer controls look at touches.
    const bool pointer = kind_ == Kind::Position || kind_ == Kind::Delta || kind_ == Kind::Press;
    // A mouse control gets no touch even while a finger is down, so "<Mouse>/position" keeps
    // following the mouse. Pointer controls prefer the touch and fall back to the mouse.
    const Touch* touch = !pointer || deviceKind_ == Device::Mouse ? nullptr : PrimaryTouch(d);
    switch (kind_) {
        case Kind::Key: out.value = b(d.GetKey(static_cast<KeyCode>(code_))); break;
        case Kind::GamepadButton: out.value = b(d.GetGamepadButton(static_cast<GamepadButton>(code_))); break;
        case Kind::MouseButton: out.value = b(d.GetMouseButton(code_)); break;
        case Kind::Stick: out.value = s.ProcessStick(stick); break;
        case Kind::StickAxis: out.value = {s.ProcessAxis(axis_ == 0 ? stick.x : stick.y), 0.f}; break;
        // Each direction reads as 0 to 1 on its own side of the axis and 0 on the other. With the
        // default settings, stick.y = -0.525 rescales to -0.5, so down gives 0.5 and up is clamped
        // to 0.
        case Kind::StickDirection: {
            float v = axis_ < 2 ? s.ProcessAxis(stick.y) : s.ProcessAxis(stick.x);
            float dir = (axis_ == 0 || axis_ == 3) ? v : -v;
            out.value = {std::max(0.f, dir), 0.f};
            break;
        }
        // Opposite buttons held together cancel to 0. A diagonal gives (1, 1), which is not
        // normalized, so its length is about 1.41.
        case Kind::Dpad: {
            float x = (d.GetGamepadButton(GamepadButton::DpadRight) ? 1.f : 0.f) - (d.GetGamepadButton(GamepadButton::DpadLeft) ? 1.f : 0.f);
            float y = (d.GetGamepadButton(GamepadButton::DpadUp) ? 1.f : 0.f) - (d.GetGamepadButton(GamepadButton::DpadDown) ? 1.f : 0.f);
            out.value = {x, y};
            break;
        }
        case Kind::Position:
            out.value = touch && deviceKind_ != Device::Mouse ? touch->position : d.mousePosition();
            // Without a touch the line above has picked the mouse position, which a touchscreen
            // control must not report; it reads as zero instead.
            if (deviceKind_ == Device::Touchscreen && !touch) out.value = {};
            break;
        case Kind::Delta:
            out.value = touch ? touch->deltaPosition : (deviceKind_ == Device::Touchscreen ? Vector2{} : d.pointerDelta());
            break;
        case Kind::Press:
            out.value = b(touch != nullptr || (deviceKind_ == Device::Pointer && d.GetMouseButton(0)));
            break;
    }
    return out;
}

bool InputControlPath::Write(DeviceState& d, const Vector2& v) const {
    // Buttons and keys go down from 0.5 in either sign of x; y is ignored for them.
    bool on = std::fabs(v.x) >= 0.5f;
    switch (kind_) {
        case Kind::Key: d.SetKey(static_cast<KeyCode>(code_), on); return true;
        case Kind::GamepadButton: d.SetGamepadButton(static_cast<GamepadButton>(code_), on); return true;
        case Kind::MouseButton: d.SetMouseButton(code_, on); return true;
        case Kind::Stick: stick_ == 0 ? d.SetLeftStick(v) : d.SetRightStick(v); return true;
        case Kind::StickAxis: {
            // The stick is set as a whole, so the current value is read first; otherwise writing x
            // would reset y.
            Vector2 cur = stick_ == 0 ? d.leftStick() : d.rightStick();
            cur[axis_] = v.x;
            stick_ == 0 ? d.SetLeftStick(cur) : d.SetRightStick(cur);
            return true;
        }
        case Kind::Dpad:
            // All four buttons are written each time, so a changed direction also releases the old
            // one: (0.7, -0.7) sets right and down and clears left and up.
            d.SetGamepadButton(GamepadButton::DpadRight, v.x >= 0.5f);
            d.SetGamepadButton(GamepadButton::DpadLeft, v.x <= -0.5f);
            d.SetGamepadButton(GamepadButton::DpadUp, v.y >= 0.5f);
            d.SetGamepadButton(GamepadButton::DpadDown, v.y <= -0.5f);
            return true;
        case Kind::Position:
            if (deviceKind_ == Device::Touchscreen) return false;
            d.SetPointerPosition(v);
            return true;
        case Kind::Press:
            if (deviceKind_ == Device::Touchscreen) return false;
            d.SetMouseButton(0, on);
            return true;
        case Kind::StickDirection:
        case Kind::Delta: return false;
    }
    return false;
}

}  // namespace engine
