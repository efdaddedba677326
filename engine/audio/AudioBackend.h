#pragma once
#include <memory>
#include <string>

#include "engine/audio/ClipData.h"

namespace engine {

// What a backend is told when a voice starts: one clip playing on one source.
struct VoiceStart {
    int voice = 0;
    std::string source;  // the source's object name
    std::string clip;    // the clip's name; empty for a source without a clip (silence)
    std::shared_ptr<const ClipData> data;
    double offset = 0.0;  // seconds into the clip
    float volume = 1.f;   // the effective volume (0 when muted)
    bool loop = false;
    bool oneShot = false;
};

// Where voices go: a device, or a recorder. Calls come from the game thread.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual std::string name() const = 0;
    virtual void Start(const VoiceStart& v) = 0;
    virtual void Stop(int voice) = 0;
    virtual void SetPaused(int voice, bool paused) = 0;
    virtual void SetVolume(int voice, float volume) = 0;
    virtual void SetLoop(int voice, bool loop) = 0;
};

}  // namespace engine
