#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

// The silent backend of headless runs and tests: it keeps what it was told, in order.
class RecordingAudioBackend : public AudioBackend {
public:
    enum class Kind { Start, Stop, Pause, Resume, Volume, Loop };
    struct Event {
        Kind kind = Kind::Start;
        int voice = 0;
        std::string source;
        std::string clip;
        float volume = 1.f;
        bool loop = false;
        bool oneShot = false;
        double offset = 0.0;
        int64_t frame = 0;
    };

    std::string name() const override { return "silent"; }
    void Start(const VoiceStart& v) override;
    void Stop(int voice) override;
    void SetPaused(int voice, bool paused) override;
    void SetVolume(int voice, float volume) override;
    void SetLoop(int voice, bool loop) override;

    const std::vector<Event>& events() const { return events_; }
    // The starts, optionally only those on the source named `source`.
    std::vector<Event> Starts(const std::string& source = {}) const;
    void Clear() { events_.clear(); }

private:
    void Add(Event e);
    const Event* StartOf(int voice) const;
    Event About(Kind kind, int voice) const;
    std::vector<Event> events_;
};

}  // namespace engine
