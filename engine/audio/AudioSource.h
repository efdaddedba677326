#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

// Plays clips at the listener (the game's sounds are not positional). One main voice that Play
// starts, pauses and resumes, plus one-shots that overlap it. Playback runs in unscaled time.
class AudioSource : public Behaviour {
public:
    void VisitFields(FieldVisitor& v) override;

    AudioClip* clip() const { return clip_.Get(); }
    // Stops the main voice, so the next Play starts the new clip from its beginning.
    void SetClip(AudioClip* clip);
    float volume() const { return volume_; }
    void SetVolume(float volume);
    bool loop() const { return loop_; }
    void SetLoop(bool loop);
    bool mute() const { return mute_; }
    void SetMute(bool mute);
    bool playOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool p) { playOnAwake_ = p; }

    // Resumes a paused source; otherwise starts the clip from the beginning.
    void Play();
    // Pauses every voice of the source; Play or UnPause resumes.
    void Pause();
    void UnPause();
    // Ends every voice of the source, one-shots included.
    void Stop();
    // Plays `clip` once over whatever the source plays, at volume × volumeScale.
    void PlayOneShot(AudioClip* clip, float volumeScale = 1.f);

    // A voice is sounding (not paused, not finished).
    bool isPlaying() const;
    bool isPaused() const { return paused_; }
    // Seconds into the main voice's clip.
    float time() const;
    size_t oneShotCount() const { return shots_.size(); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The audio step: advance every voice by `dt` seconds; voices started this frame wait.
    void Advance(double dt, int64_t frame);
    // Starts every voice again on the current backend where it stands (after a backend change).
    void Resend();

private:
    struct Voice {
        int id = 0;
        std::shared_ptr<const ClipData> data;
        std::string clipName;
        double position = 0.0;  // seconds
        float scale = 1.f;
        bool oneShot = false;
        int64_t startFrame = 0;
    };
    Voice StartVoice(AudioClip* clip, float scale, bool oneShot, bool loop);
    void Send(const Voice& v, bool loop);
    void EndVoice(const Voice& v);
    float Effective(const Voice& v) const { return mute_ ? 0.f : volume_ * v.scale; }
    void PushVolume();

    Ref<AudioClip> clip_;
    float volume_ = 1.f;
    bool loop_ = false;
    bool mute_ = false;
    bool playOnAwake_ = false;
    bool paused_ = false;
    std::optional<Voice> main_;
    std::vector<Voice> shots_;
};

}  // namespace engine
