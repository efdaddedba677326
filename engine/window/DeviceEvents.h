#pragma once
#include <SDL2/SDL.h>

#include <vector>

namespace engine {

class Engine;

// Turns SDL events into the engine's device state: keys, mouse and touches (window points
// scaled to drawable pixels, y up), game controllers (added and removed, sticks with y up,
// buttons by position), typing into the focused input field, focus, and minimise and restore
// as the application's pause. The pad last used carries the haptics.
class DeviceEvents {
public:
    explicit DeviceEvents(Engine& engine);
    ~DeviceEvents();
    DeviceEvents(const DeviceEvents&) = delete;
    DeviceEvents& operator=(const DeviceEvents&) = delete;

    // Drawable pixels per window point (2 on a dense screen).
    void SetPixelScale(float x, float y) {
        scaleX_ = x;
        scaleY_ = y;
    }
    // Opens the controllers already plugged in; later ones arrive as events.
    void OpenControllers();
    // False for a request to close.
    bool Handle(const SDL_Event& ev);
    // The SDL instance id of the pad the haptics go to, or -1.
    int rumblePad() const { return rumblePad_; }
    bool minimised() const { return minimised_; }

private:
    void Added(int deviceIndex);
    void Removed(SDL_JoystickID id);
    void UsePad(SDL_JoystickID id);
    void Pointer(int x, int y);

    Engine& engine_;
    std::vector<SDL_GameController*> pads_;
    SDL_JoystickID rumblePad_ = -1;
    bool subsystem_ = false;
    bool minimised_ = false;
    float scaleX_ = 1.f, scaleY_ = 1.f;
};

}  // namespace engine
