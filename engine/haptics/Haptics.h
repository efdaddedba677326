/*
 * Forwards to the current engine's HapticsSystem and keeps no state, so level and backend belong
 * to that engine.
 */
#pragma once
#include "engine/haptics/HapticsSystem.h"

namespace engine {

// Static access to the current engine's haptics.
class Haptics {
public:
    // The system clamps to 0..1, so after passing 1.5 globalLevel returns 1.
    static void SetGlobalLevel(float level) { HapticsSystem::Current().SetLevel(level); }
    static float globalLevel() { return HapticsSystem::Current().level(); }
    static void Play(HapticPreset preset) { HapticsSystem::Current().Play(preset); }
    static void LightImpact() { Play(HapticPreset::LightImpact); }
    static void MediumImpact() { Play(HapticPreset::MediumImpact); }
    static void HeavyImpact() { Play(HapticPreset::HeavyImpact); }
};

}  // namespace engine
