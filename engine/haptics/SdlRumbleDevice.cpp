/*
 * Wraps one SDL game controller for rumble and balances SDL's counted subsystem start: OpenFirst
 * leaves it started for the device it returns and stops it when no controller opens.
 */
#include "engine/haptics/SdlRumbleDevice.h"

namespace engine {

SdlRumbleDevice::~SdlRumbleDevice() {
    if (controller_) SDL_GameControllerClose(controller_);
    // Comes after the close, and only for devices from OpenFirst, which starts the subsystem for
    // them.
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

std::unique_ptr<SdlRumbleDevice> SdlRumbleDevice::OpenFirst() {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return nullptr;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        // SDL also counts joysticks that have no game controller mapping.
        if (!SDL_IsGameController(i)) continue;
        if (SDL_GameController* c = SDL_GameControllerOpen(i)) {
            auto dev = std::make_unique<SdlRumbleDevice>(c);
            dev->subsystem_ = true;
            return dev;
        }
    }
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    return nullptr;
}

std::string SdlRumbleDevice::name() const {
    const char* n = controller_ ? SDL_GameControllerName(controller_) : nullptr;
    return n ? n : "game controller";
}

bool SdlRumbleDevice::Rumble(uint16_t low, uint16_t high, uint32_t milliseconds) {
    // SDL replaces a running rumble with the new one.
    return controller_ && SDL_GameControllerRumble(controller_, low, high, milliseconds) == 0;
}

}  // namespace engine
