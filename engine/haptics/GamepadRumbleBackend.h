#pragma once
#include <memory>

#include "engine/haptics/HapticBackend.h"
#include "engine/haptics/RumbleDevice.h"

namespace engine {

// Plays the presets as rumbles of a gamepad; a pad without motors is noted once, never an error.
class GamepadRumbleBackend : public HapticBackend {
public:
    explicit GamepadRumbleBackend(std::unique_ptr<RumbleDevice> device) : device_(std::move(device)) {}
    std::string name() const override { return "gamepad"; }
    void Play(HapticPreset preset, float level) override;
    // The motors and time of a preset at full level.
    static Rumble PresetRumble(HapticPreset preset);
    RumbleDevice* device() const { return device_.get(); }

private:
    std::unique_ptr<RumbleDevice> device_;
    bool reportedUnsupported_ = false;
};

}  // namespace engine
