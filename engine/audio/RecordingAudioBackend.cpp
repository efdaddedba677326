/*
 * Turns every backend call into an event stamped with the current frame and appends it to a list,
 * without making sound. Later events of a voice take their source and clip names from its Start
 * event, so a Start has to be recorded first for them to be named.
 */
#include "engine/audio/RecordingAudioBackend.h"

#include "engine/core/Engine.h"

namespace engine {

void RecordingAudioBackend::Add(Event e) {
    Engine* eng = Engine::TryCurrent();
    e.frame = eng ? eng->timeState().frameCount : 0;
    events_.push_back(std::move(e));
}

const RecordingAudioBackend::Event* RecordingAudioBackend::StartOf(int voice) const {
    // Searched from the newest, because a voice sent again after a backend change starts under the
    // same id. The returned pointer refers into events_ and may dangle after the next Add.
    for (auto it = events_.rbegin(); it != events_.rend(); ++it)
        if (it->kind == Kind::Start && it->voice == voice) return &*it;
    return nullptr;
}

void RecordingAudioBackend::Start(const VoiceStart& v) {
    Add({Kind::Start, v.voice, v.source, v.clip, v.volume, v.loop, v.oneShot, v.offset, 0});
}

// An event about a playing voice, named after the source and clip it started with.
RecordingAudioBackend::Event RecordingAudioBackend::About(Kind kind, int voice) const {
    Event e;
    e.kind = kind;
    e.voice = voice;
    if (auto* s = StartOf(voice)) {
        e.source = s->source;
        e.clip = s->clip;
    }
    return e;
}

void RecordingAudioBackend::Stop(int voice) { Add(About(Kind::Stop, voice)); }

void RecordingAudioBackend::SetPaused(int voice, bool paused) { Add(About(paused ? Kind::Pause : Kind::Resume, voice)); }

void RecordingAudioBackend::SetVolume(int voice, float volume) {
    Event e = About(Kind::Volume, voice);
    e.volume = volume;
    Add(std::move(e));
}

void RecordingAudioBackend::SetLoop(int voice, bool loop) {
    Event e = About(Kind::Loop, voice);
    e.loop = loop;
    Add(std::move(e));
}

std::vector<RecordingAudioBackend::Event> RecordingAudioBackend::Starts(const std::string& source) const {
    std::vector<Event> out;
    // An empty name selects every source. The result holds copies in recorded order, so later
    // events do not disturb it.
    for (auto& e : events_)
        if (e.kind == Kind::Start && (source.empty() || e.source == source)) out.push_back(e);
    return out;
}

}  // namespace engine
