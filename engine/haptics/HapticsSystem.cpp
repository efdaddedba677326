/*
 * Passes presets to one backend along with the global level, and keeps that backend non-null so
 * Play needs no check.
 */
#include "engine/haptics/HapticsSystem.h"

#include <algorithm>

#include "engine/haptics/RecordingHapticBackend.h"

namespace engine {

HapticsSystem::HapticsSystem(Engine&) : backend_(std::make_unique<RecordingHapticBackend>()) {}

void HapticsSystem::SetLevel(float level) { level_ = std::clamp(level, 0.f, 1.f); }

void HapticsSystem::Play(HapticPreset preset) { backend_->Play(preset, level_); }

void HapticsSystem::SetBackend(std::unique_ptr<HapticBackend> backend) {
    // Null puts a fresh recorder in place; the previous backend is destroyed, ending any pointer
    // recorder() gave to it.
    backend_ = backend ? std::move(backend) : std::make_unique<RecordingHapticBackend>();
}

// Null while the backend is not a recorder.
RecordingHapticBackend* HapticsSystem::recorder() { return dynamic_cast<RecordingHapticBackend*>(backend_.get()); }

}  // namespace engine
