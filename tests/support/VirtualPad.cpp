/*
 * Feeds synthetic controller input through SDL's own event queue. Attach has to succeed before
 * SetAxis or SetButton, which only store new state on the joystick; the polling in Pump turns that
 * state into events and passes them on.
 */
#include "support/VirtualPad.h"

#include <cstdlib>

namespace testing_support {

VirtualPad::VirtualPad() {
    // Set before SDL_Init so SDL sees it; the 1 replaces a value already in the environment.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ready_ = SDL_Init(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) == 0;
    // Drops events queued during start-up, so they don't reach the first Pump.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

VirtualPad::~VirtualPad() {
    Detach();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    SDL_Quit();
}

bool VirtualPad::Attach() {
    SDL_VirtualJoystickDesc desc;
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Virtual Pad";
    // Comes back as self in OnRumble, so this object must not move while attached.
    desc.userdata = this;
    desc.Rumble = &VirtualPad::OnRumble;
    index_ = SDL_JoystickAttachVirtualEx(&desc);
    if (index_ < 0) return false;
    joystick_ = SDL_JoystickOpen(index_);
    return joystick_ != nullptr;
}

// The guards and resets let the destructor call this again after an explicit detach.
void VirtualPad::Detach() {
    if (joystick_) SDL_JoystickClose(joystick_);
    joystick_ = nullptr;
    if (index_ >= 0) SDL_JoystickDetachVirtual(index_);
    index_ = -1;
}

void VirtualPad::SetAxis(SDL_GameControllerAxis axis, int16_t value) { SDL_JoystickSetVirtualAxis(joystick_, axis, value); }

void VirtualPad::SetButton(SDL_GameControllerButton button, bool down) {
    SDL_JoystickSetVirtualButton(joystick_, button, down ? 1 : 0);
}

int VirtualPad::OnRumble(void* self, Uint16 low, Uint16 high) {
    static_cast<VirtualPad*>(self)->rumbles_.push_back({low, high});
    // Zero reports success to SDL.
    return 0;
}

void VirtualPad::Pump(engine::DeviceEvents& devices) {
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) devices.Handle(ev);
}

}  // namespace testing_support
