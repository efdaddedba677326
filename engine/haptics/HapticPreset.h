#pragma once
#include "engine/core/Enum.h"

namespace engine {

// The impact presets of the platform's haptics, weakest first.
ENGINE_ENUM(HapticPreset, int, LightImpact = 0, MediumImpact = 1, HeavyImpact = 2)

// A rumble of two motors for a time; strengths 0 to 1.
struct Rumble {
    float low = 0.f;
    float high = 0.f;
    int milliseconds = 0;
};

}  // namespace engine
