/*
 * Stamps each preset with the current frame and scaled time, or with zeros when no engine is
 * current.
 */
#include "engine/haptics/RecordingHapticBackend.h"

#include "engine/core/Engine.h"

namespace engine {

void RecordingHapticBackend::Play(HapticPreset preset, float level) {
    Engine* eng = Engine::TryCurrent();
    events_.push_back({preset, level, eng ? eng->timeState().frameCount : 0, eng ? eng->timeState().time : 0.0});
}

}  // namespace engine
