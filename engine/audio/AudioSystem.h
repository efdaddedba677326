#pragma once
#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Engine.h"

namespace engine {

class AudioSource;
class RecordingAudioBackend;

// The engine's audio: the backend voices go to (the silent recorder unless a device is set)
// and the audio step that advances every source once a frame.
class AudioSystem final : public EngineModule {
public:
    explicit AudioSystem(Engine& engine);
    ~AudioSystem() override;

    static AudioSystem& Of(Engine& engine) { return engine.Module<AudioSystem>(); }
    static AudioSystem& Current() { return Of(Engine::Current()); }

    AudioBackend& backend() { return *backend_; }
    // Replaces the backend (the old one closes); what plays goes on on the new one where it stood.
    void SetBackend(std::unique_ptr<AudioBackend> backend);
    // The silent backend when it is the one in use, else null.
    RecordingAudioBackend* recorder();

    int NewVoiceId() { return ++nextVoice_; }
    void Register(AudioSource* source);
    void Unregister(AudioSource* source);

private:
    void Tick();

    Engine& engine_;
    int hook_ = -1;
    std::unique_ptr<AudioBackend> backend_;
    std::vector<Ref<AudioSource>> sources_;
    int nextVoice_ = 0;
};

}  // namespace engine
