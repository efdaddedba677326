/*
 * Turns a preset and a level into 16-bit strengths for two motors and a duration, and sends them
 * to the device if there is one.
 */
#include "engine/haptics/GamepadRumbleBackend.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

Rumble GamepadRumbleBackend::PresetRumble(HapticPreset preset) {
    switch (preset) {
        case HapticPreset::LightImpact: return {0.25f, 0.40f, 40};
        case HapticPreset::MediumImpact: return {0.55f, 0.70f, 70};
        case HapticPreset::HeavyImpact: return {1.00f, 1.00f, 110};
    }
    return {};
}

void GamepadRumbleBackend::Play(HapticPreset preset, float level) {
    if (!device_) return;
    Rumble r = PresetRumble(preset);
    float k = std::clamp(level, 0.f, 1.f);
    // Strength and level are multiplied before scaling: 0.25 at level 0.5 gives 0.125 * 65535,
    // rounded to 8192.
    auto motor = [k](float s) { return static_cast<uint16_t>(std::lround(std::clamp(s * k, 0.f, 1.f) * 65535.f)); };
    // The device is asked first, so each play is still tried after the message was logged.
    if (!device_->Rumble(motor(r.low), motor(r.high), static_cast<uint32_t>(r.milliseconds)) && !reportedUnsupported_) {
        reportedUnsupported_ = true;
        Log::Info("Haptics: {} has no rumble; haptics stay silent", device_->name());
    }
}

}  // namespace engine
