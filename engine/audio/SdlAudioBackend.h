#pragma once
#include <SDL2/SDL.h>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioMixer.h"

namespace engine {

// Plays voices on the default SDL audio device; the device thread mixes them with AudioMixer.
class SdlAudioBackend : public AudioBackend {
public:
    SdlAudioBackend() = default;
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    // Opens the device (float samples, 48 kHz stereo unless the device asks otherwise); false
    // with a log line when there is no audio device.
    bool Open();
    void Close();
    bool isOpen() const { return device_ != 0; }
    int outputRate() const { return rate_; }
    int outputChannels() const { return channels_; }
    std::string driver() const;
    // Frames the device thread has mixed so far.
    int64_t mixedFrames() const { return mixed_.load(); }
    size_t voiceCount();

    std::string name() const override { return "sdl"; }
    void Start(const VoiceStart& v) override;
    void Stop(int voice) override;
    void SetPaused(int voice, bool paused) override;
    void SetVolume(int voice, float volume) override;
    void SetLoop(int voice, bool loop) override;

private:
    static void Callback(void* self, Uint8* stream, int len);
    template <class F>
    void WithVoice(int voice, F&& f);

    SDL_AudioDeviceID device_ = 0;
    bool subsystem_ = false;
    int rate_ = 48000;
    int channels_ = 2;
    std::mutex mutex_;
    std::vector<MixVoice> voices_;
    std::atomic<int64_t> mixed_{0};
};

}  // namespace engine
