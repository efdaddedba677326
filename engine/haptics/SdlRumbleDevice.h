#pragma once
#include <SDL2/SDL.h>

#include <memory>

#include "engine/haptics/RumbleDevice.h"

namespace engine {

// An SDL game controller's motors.
class SdlRumbleDevice : public RumbleDevice {
public:
    explicit SdlRumbleDevice(SDL_GameController* controller) : controller_(controller) {}
    ~SdlRumbleDevice() override;
    SdlRumbleDevice(const SdlRumbleDevice&) = delete;
    SdlRumbleDevice& operator=(const SdlRumbleDevice&) = delete;

    // The first connected game controller, or null (no controller, or SDL's controller
    // subsystem unavailable).
    static std::unique_ptr<SdlRumbleDevice> OpenFirst();

    std::string name() const override;
    bool Rumble(uint16_t low, uint16_t high, uint32_t milliseconds) override;

private:
    SDL_GameController* controller_;
    bool subsystem_ = false;
};

}  // namespace engine
