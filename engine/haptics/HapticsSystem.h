#pragma once
#include <memory>

#include "engine/core/Engine.h"
#include "engine/haptics/HapticBackend.h"
#include "engine/haptics/HapticPreset.h"

namespace engine {

class RecordingHapticBackend;

// The engine's haptics: a global level (1 until set) scaling every preset, and the backend
// presets go to (the silent recorder unless a gamepad is set).
class HapticsSystem final : public EngineModule {
public:
    explicit HapticsSystem(Engine&);
    static HapticsSystem& Current() { return Engine::Current().Module<HapticsSystem>(); }

    float level() const { return level_; }
    void SetLevel(float level);
    void Play(HapticPreset preset);
    HapticBackend& backend() { return *backend_; }
    void SetBackend(std::unique_ptr<HapticBackend> backend);
    RecordingHapticBackend* recorder();

private:
    float level_ = 1.f;
    std::unique_ptr<HapticBackend> backend_;
};

}  // namespace engine
