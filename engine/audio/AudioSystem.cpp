/*
 * Owns the backend and the list of sources, and on each Render phase passes the frame's unscaled
 * time to every source still alive. A recording backend is used when none is given, so backend()
 * has an object to return.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/audio/RecordingAudioBackend.h"

namespace engine {

AudioSystem::AudioSystem(Engine& engine) : engine_(engine), backend_(std::make_unique<RecordingAudioBackend>()) {
    hook_ = engine_.AddPhaseHook(FramePhase::Render, [this] { Tick(); });
}

// The hook's lambda captures this, so it must not outlive the object.
AudioSystem::~AudioSystem() { engine_.RemovePhaseHook(hook_); }

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
    if (!backend) backend = std::make_unique<RecordingAudioBackend>();
    backend_ = std::move(backend);
    for (auto& s : sources_)
        if (AudioSource* src = s.Get()) src->Resend();
}

RecordingAudioBackend* AudioSystem::recorder() { return dynamic_cast<RecordingAudioBackend*>(backend_.get()); }

void AudioSystem::Register(AudioSource* source) {
    for (auto& s : sources_)
        if (s.Get() == source) return;
    sources_.emplace_back(source);
}

void AudioSystem::Unregister(AudioSource* source) {
    // References whose source is already gone are dropped in the same pass.
    std::erase_if(sources_, [source](const Ref<AudioSource>& s) { return !s || s.Get() == source; });
}

void AudioSystem::Tick() {
    std::erase_if(sources_, [](const Ref<AudioSource>& s) { return !s; });
    const double dt = engine_.timeState().unscaledDeltaTime;
    const int64_t frame = engine_.timeState().frameCount;
    // Iterating over a copy keeps the loop valid if the source list changes while a source
    // advances.
    auto snapshot = sources_;
    for (auto& s : snapshot)
        if (AudioSource* src = s.Get()) src->Advance(dt, frame);
}

}  // namespace engine
