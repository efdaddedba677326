/*
 * Keeps a list of playing voices that two sides touch: calls from the engine add, change or drop
 * entries, and SDL's audio thread mixes them in Callback and removes the finished ones. mutex_
 * guards that list on both sides. Start ignores voices while no device is open, so Open must
 * succeed first.
 */
#include "engine/audio/SdlAudioBackend.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

SdlAudioBackend::~SdlAudioBackend() { Close(); }

bool SdlAudioBackend::Open() {
    if (device_) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning("Audio: no audio device ({}); sound stays silent", SDL_GetError());
        return false;
    }
    // Set before the device is opened, so that Close on the failure path below also shuts the
    // subsystem down.
    subsystem_ = true;
    SDL_AudioSpec want{}, have{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &SdlAudioBackend::Callback;
    want.userdata = this;
    // No changes allowed: SDL converts to the device's format for us.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!device_) {
        Log::Warning("Audio: the audio device did not open ({}); sound stays silent", SDL_GetError());
        Close();
        return false;
    }
    rate_ = have.freq;
    channels_ = have.channels;
    // SDL opens a device paused, so the callback first runs after this line, when rate_ and
    // channels_ already hold their final values.
    SDL_PauseAudioDevice(device_, 0);
    Log::Info("Audio: playing through {} at {} Hz, {} channels", driver(), rate_, channels_);
    return true;
}

void SdlAudioBackend::Close() {
    if (device_) {
        // Closed before mutex_ is taken: SDL waits here for a running callback, which needs that
        // mutex, so holding it would deadlock.
        SDL_CloseAudioDevice(device_);
        device_ = 0;
    }
    if (subsystem_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystem_ = false;
    }
    std::lock_guard lock(mutex_);
    voices_.clear();
}

std::string SdlAudioBackend::driver() const {
    const char* d = SDL_GetCurrentAudioDriver();
    return d ? d : "";
}

size_t SdlAudioBackend::voiceCount() {
    std::lock_guard lock(mutex_);
    return voices_.size();
}

void SdlAudioBackend::Callback(void* self, Uint8* stream, int len) {
    auto* me = static_cast<SdlAudioBackend*>(self);
    // len counts bytes: 8192 bytes of stereo float are 8192 / (4 * 2) = 1024 frames.
    int frames = len / static_cast<int>(sizeof(float) * me->channels_);
    auto* out = reinterpret_cast<float*>(stream);
    {
        std::lock_guard lock(me->mutex_);
        AudioMixer::Mix(me->voices_, out, frames, me->channels_, me->rate_);
        std::erase_if(me->voices_, [](const MixVoice& v) { return v.finished; });
    }
    me->mixed_ += frames;
}

template <class F>
void SdlAudioBackend::WithVoice(int voice, F&& f) {
    std::lock_guard lock(mutex_);
    for (auto& v : voices_)
        if (v.id == voice) f(v);
}

void SdlAudioBackend::Start(const VoiceStart& s) {
    if (!s.data || !device_) return;
    MixVoice v;
    v.id = s.voice;
    v.data = s.data;
    // The position counts clip frames, not seconds: an offset of 0.5 s into a 44100 Hz clip starts
    // at frame 22050.
    v.position = s.offset * s.data->frequency;
    v.volume = s.volume;
    v.loop = s.loop;
    // Locked only once the voice is filled in, to keep the audio thread's wait short.
    std::lock_guard lock(mutex_);
    voices_.push_back(std::move(v));
}

void SdlAudioBackend::Stop(int voice) {
    std::lock_guard lock(mutex_);
    std::erase_if(voices_, [voice](const MixVoice& v) { return v.id == voice; });
}

void SdlAudioBackend::SetPaused(int voice, bool paused) {
    WithVoice(voice, [paused](MixVoice& v) { v.paused = paused; });
}

void SdlAudioBackend::SetVolume(int voice, float volume) {
    WithVoice(voice, [volume](MixVoice& v) { v.volume = volume; });
}

void SdlAudioBackend::SetLoop(int voice, bool loop) {
    WithVoice(voice, [loop](MixVoice& v) { v.loop = loop; });
}

}  // namespace engine
