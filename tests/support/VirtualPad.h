#pragma once
#include <SDL2/SDL.h>

#include <cstdint>
#include <vector>

#include "engine/window/DeviceEvents.h"

namespace testing_support {

// SDL's event and controller subsystems with no display, and a virtual game controller that
// can be attached, moved, pressed and detached; its rumbles are recorded.
class VirtualPad {
public:
    struct Rumble {
        uint16_t low, high;
    };

    VirtualPad();
    ~VirtualPad();
    bool ready() const { return ready_; }
    // Attaches the pad (it arrives as an added event at the next pump); false on failure.
    bool Attach();
    void Detach();
    // SDL axis value -32768..32767 (y down, as SDL reports it).
    void SetAxis(SDL_GameControllerAxis axis, int16_t value);
    void SetButton(SDL_GameControllerButton button, bool down);
    const std::vector<Rumble>& rumbles() const { return rumbles_; }

    // Hands every pending SDL event to the device events.
    static void Pump(engine::DeviceEvents& devices);

private:
    static int SDLCALL OnRumble(void* self, Uint16 low, Uint16 high);
    bool ready_ = false;
    int index_ = -1;
    SDL_Joystick* joystick_ = nullptr;
    std::vector<Rumble> rumbles_;
};

}  // namespace testing_support
