#pragma once
#include <string>

#include "engine/haptics/HapticPreset.h"

namespace engine {

// Where haptic presets go: a gamepad's motors, or a recorder.
class HapticBackend {
public:
    virtual ~HapticBackend() = default;
    virtual std::string name() const = 0;
    // `level` is the global level (0 to 1) the preset is scaled by.
    virtual void Play(HapticPreset preset, float level) = 0;
};

}  // namespace engine
