/*
 * Translates each SDL event into calls on the engine's device state, the focused input field or
 * the application's focus and pause. Handle is the entry point and picks the case; the controller
 * cases go on to Added, Removed and UsePad. Those three share the list of open pads and the id of
 * the pad that carries the haptics, which must change together with the haptic backend.
 * OpenControllers has to succeed before controller events can be expected, and the destructor
 * undoes it.
 */
#include "engine/window/DeviceEvents.h"

#include <algorithm>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Find.h"
#include "engine/core/Log.h"
#include "engine/haptics/GamepadRumbleBackend.h"
#include "engine/haptics/HapticsSystem.h"
#include "engine/haptics/RecordingHapticBackend.h"
#include "engine/ui/InputField.h"
#include "engine/window/KeyMap.h"

namespace engine {

namespace {

// The motors of a pad found by its instance id at each rumble, so a pad pulled out is
// simply no longer there.
class PadRumble : public RumbleDevice {
public:
    explicit PadRumble(SDL_JoystickID id) : id_(id) {}
    std::string name() const override {
        SDL_GameController* c = SDL_GameControllerFromInstanceID(id_);
        const char* n = c ? SDL_GameControllerName(c) : nullptr;
        return n ? n : "game controller";
    }
    // A pad that is gone gives a null controller and so false; SDL itself reports success as 0.
    bool Rumble(uint16_t low, uint16_t high, uint32_t ms) override {
        SDL_GameController* c = SDL_GameControllerFromInstanceID(id_);
        return c && SDL_GameControllerRumble(c, low, high, ms) == 0;
    }

private:
    SDL_JoystickID id_;
};

// Maps by position, so SDL's A is South whatever the pad has printed on it. Buttons without a
// counterpart give nullopt and are ignored by Handle.
std::optional<GamepadButton> PadButton(uint8_t b) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A: return GamepadButton::South;
        case SDL_CONTROLLER_BUTTON_B: return GamepadButton::East;
        case SDL_CONTROLLER_BUTTON_X: return GamepadButton::West;
        case SDL_CONTROLLER_BUTTON_Y: return GamepadButton::North;
        case SDL_CONTROLLER_BUTTON_START: return GamepadButton::Start;
        case SDL_CONTROLLER_BUTTON_BACK: return GamepadButton::Select;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return GamepadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return GamepadButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK: return GamepadButton::LeftStickPress;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return GamepadButton::RightStickPress;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return GamepadButton::DpadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return GamepadButton::DpadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return GamepadButton::DpadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return GamepadButton::DpadRight;
        default: return std::nullopt;
    }
}

// The negative side reaches -32768, which divides to slightly below -1; the clamp brings it back
// to -1.
float AxisValue(int16_t v) { return std::clamp(float(v) / 32767.f, -1.f, 1.f); }

InputField* FocusedField() {
    for (InputField* f : FindObjectsOfType<InputField>())
        if (f->isFocused() && f->isActiveAndEnabled()) return f;
    return nullptr;
}

}  // namespace

DeviceEvents::DeviceEvents(Engine& engine) : engine_(engine) {}

DeviceEvents::~DeviceEvents() {
    // The installed backend would go on addressing a pad that is about to close, so it is replaced
    // first. The check on the current engine keeps this from touching another engine's haptics, or
    // none at all.
    if (rumblePad_ >= 0) {
        Engine* current = Engine::TryCurrent();
        if (current == &engine_) HapticsSystem::Current().SetBackend(std::make_unique<RecordingHapticBackend>());
    }
    for (SDL_GameController* c : pads_) SDL_GameControllerClose(c);
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void DeviceEvents::OpenControllers() {
    if (!subsystem_) {
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
            Log::Warning("No game controllers: {}", SDL_GetError());
            return;
        }
        subsystem_ = true;
    }
    for (int i = 0; i < SDL_NumJoysticks(); ++i) Added(i);
}

void DeviceEvents::Added(int index) {
    if (!SDL_IsGameController(index)) return;
    // The index is only a position in SDL's present list and shifts as pads come and go. The
    // instance id stays with the pad until it is unplugged, so comparisons use that.
    SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(index);
    for (SDL_GameController* c : pads_)
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) == id) return;  // seen at start and as an event
    SDL_GameController* c = SDL_GameControllerOpen(index);
    if (!c) return;
    pads_.push_back(c);
    engine_.input().SetGamepadConnected(true);
    Log::Info("Gamepad connected: {}", SDL_GameControllerName(c) ? SDL_GameControllerName(c) : "game controller");
    // The first pad gets the haptics at once; later ones take them over only when used.
    if (rumblePad_ < 0) UsePad(id);
}

void DeviceEvents::Removed(SDL_JoystickID id) {
    auto it = std::find_if(pads_.begin(), pads_.end(),
                           [id](SDL_GameController* c) { return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) == id; });
    if (it == pads_.end()) return;
    SDL_GameControllerClose(*it);
    pads_.erase(it);
    DeviceState& dev = engine_.input();
    if (pads_.empty()) {
        dev.SetGamepadConnected(false);
        dev.SetLeftStick({});
        dev.SetRightStick({});
        // With the last pad gone no release events will come, so held buttons and sticks would
        // stay as they were. The casts cover 0 to 13, as many values as PadButton can return.
        for (int b = 0; b < 14; ++b) dev.SetGamepadButton(GamepadButton(b), false);
    }
    if (rumblePad_ == id) {
        // Cleared first so that UsePad does not take the next pad for the one already in use. With
        // no pad left, the recording backend takes over.
        rumblePad_ = -1;
        if (!pads_.empty()) UsePad(SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pads_.front())));
        else HapticsSystem::Current().SetBackend(std::make_unique<RecordingHapticBackend>());
    }
}

// Called for every button press and strong stick move, so the early return keeps the backend from
// being rebuilt each time.
void DeviceEvents::UsePad(SDL_JoystickID id) {
    if (rumblePad_ == id) return;
    rumblePad_ = id;
    HapticsSystem::Current().SetBackend(std::make_unique<GamepadRumbleBackend>(std::make_unique<PadRumble>(id)));
}

// Scales window points to pixels, then turns y over. With scale 2 and a screen height of 1200, the
// point (100, 50) becomes (200, 1100).
void DeviceEvents::Pointer(int x, int y) {
    engine_.input().SetPointerPosition({float(x) * scaleX_, float(engine_.screenHeight()) - float(y) * scaleY_});
}

bool DeviceEvents::Handle(const SDL_Event& ev) {
    DeviceState& dev = engine_.input();
    switch (ev.type) {
        case SDL_QUIT: return false;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            KeyCode k = KeyFromSdl(ev.key.keysym.sym);
            if (k != KeyCode::None) dev.SetKey(k, ev.type == SDL_KEYDOWN);
            // Backspace and Return do not arrive as SDL text input, so they are passed to the
            // field from here. The key state above is set either way.
            if (ev.type == SDL_KEYDOWN && (k == KeyCode::Backspace || k == KeyCode::Return))
                if (InputField* f = FocusedField()) {
                    if (k == KeyCode::Backspace) f->Type("\b");
                    else f->DeactivateInputField();
                }
            break;
        }
        case SDL_TEXTINPUT:
            if (InputField* f = FocusedField()) f->Type(ev.text.text);
            break;
        case SDL_MOUSEMOTION:
            if (ev.motion.which != SDL_TOUCH_MOUSEID) Pointer(ev.motion.x, ev.motion.y);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (ev.button.which == SDL_TOUCH_MOUSEID) break;  // the touch itself arrives as a finger
            // Left is 0 and right is 1; the middle and any further buttons all count as 2.
            int b = ev.button.button == SDL_BUTTON_LEFT ? 0 : ev.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
            Pointer(ev.button.x, ev.button.y);
            dev.SetMouseButton(b, ev.type == SDL_MOUSEBUTTONDOWN);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
            // Finger positions come as fractions of the window from 0 to 1, so they are multiplied
            // by the screen size and need no pixel scale.
            dev.SetTouch(static_cast<int>(ev.tfinger.fingerId),
                         {ev.tfinger.x * float(engine_.screenWidth()), (1.f - ev.tfinger.y) * float(engine_.screenHeight())});
            break;
        case SDL_FINGERUP: dev.EndTouch(static_cast<int>(ev.tfinger.fingerId)); break;
        // For an added pad SDL's which is a device index, for a removed one an instance id; hence
        // the different parameters of Added and Removed.
        case SDL_CONTROLLERDEVICEADDED: Added(ev.cdevice.which); break;
        case SDL_CONTROLLERDEVICEREMOVED: Removed(ev.cdevice.which); break;
        case SDL_CONTROLLERAXISMOTION: {
            float v = AxisValue(ev.caxis.value);
            // An event carries one axis only, so the other is kept from the stick's present value.
            Vector2 l = dev.leftStick(), r = dev.rightStick();
            // SDL's y axes point down; ours point up.
            switch (ev.caxis.axis) {
                case SDL_CONTROLLER_AXIS_LEFTX: dev.SetLeftStick({v, l.y}); break;
                case SDL_CONTROLLER_AXIS_LEFTY: dev.SetLeftStick({l.x, -v}); break;
                case SDL_CONTROLLER_AXIS_RIGHTX: dev.SetRightStick({v, r.y}); break;
                case SDL_CONTROLLER_AXIS_RIGHTY: dev.SetRightStick({r.x, -v}); break;
                default: break;
            }
            // Small movements do not move the haptics to another pad: a raw 9000 gives about 0.27
            // and is passed over, 12000 gives about 0.37 and counts.
            if (std::fabs(v) > 0.3f) UsePad(ev.caxis.which);
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (auto b = PadButton(ev.cbutton.button)) dev.SetGamepadButton(*b, ev.type == SDL_CONTROLLERBUTTONDOWN);
            if (ev.type == SDL_CONTROLLERBUTTONDOWN) UsePad(ev.cbutton.which);
            break;
        case SDL_WINDOWEVENT:
            switch (ev.window.event) {
                case SDL_WINDOWEVENT_FOCUS_GAINED: engine_.SetApplicationFocus(true); break;
                case SDL_WINDOWEVENT_FOCUS_LOST: engine_.SetApplicationFocus(false); break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    if (!minimised_) {
                        minimised_ = true;
                        engine_.SetApplicationPause(true);
                    }
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                    // SHOWN also comes when a window first appears, and RESTORED after a maximise,
                    // so the flag lets only a real return from minimised end the pause.
                    if (minimised_) {
                        minimised_ = false;
                        engine_.SetApplicationPause(false);
                    }
                    break;
                default: break;
            }
            break;
        default: break;
    }
    return true;
}

}  // namespace engine
