/*
 * Keeps the playback position of each voice itself and mirrors every change to the current backend
 * by voice id. Play and PlayOneShot create voices through StartVoice, which passes them on with
 * Send; Advance then moves them once per audio step and ends those that ran out. Nothing is read
 * back from the backend, so Resend can rebuild playback on a new one. Awake must register the
 * source first, because the audio step reaches only registered sources.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Mathf.h"

namespace engine {

ENGINE_REGISTER_TYPE(AudioSource, Behaviour, "AudioSource");

void AudioSource::VisitFields(FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("clip", clip_);
    v.Field("volume", volume_);
    v.Field("loop", loop_);
    v.Field("mute", mute_);
    v.Field("playOnAwake", playOnAwake_);
    // Stored data bypasses SetVolume, so the 0 to 1 range is enforced here as well.
    if (v.IsReading()) volume_ = Mathf::Clamp01(volume_);
}

void AudioSource::Awake() { AudioSystem::Current().Register(this); }

void AudioSource::OnEnable() {
    if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() {
    Stop();
    // The engine or its audio module may already be gone during teardown, so neither is required
    // here.
    if (Engine* eng = Engine::TryCurrent())
        if (auto* sys = eng->FindModule<AudioSystem>()) sys->Unregister(this);
}

void AudioSource::SetClip(AudioClip* clip) {
    if (main_) EndVoice(*main_);
    main_.reset();
    paused_ = false;
    clip_ = clip;
}

void AudioSource::SetVolume(float volume) {
    volume_ = Mathf::Clamp01(volume);
    PushVolume();
}

void AudioSource::SetMute(bool mute) {
    mute_ = mute;
    PushVolume();
}

void AudioSource::SetLoop(bool loop) {
    // Advance reads loop_ at every step, so the change also applies to a main voice already
    // playing. One-shots pass false and never loop.
    loop_ = loop;
    if (main_ && Engine::TryCurrent()) AudioSystem::Current().backend().SetLoop(main_->id, loop);
}

// Recomputes each voice's own level: volume 0.5 with a one-shot scale of 0.8 sends 0.4, and muting
// sends 0 without losing either number.
void AudioSource::PushVolume() {
    if (!Engine::TryCurrent()) return;
    auto& b = AudioSystem::Current().backend();
    if (main_) b.SetVolume(main_->id, Effective(*main_));
    for (auto& s : shots_) b.SetVolume(s.id, Effective(s));
}

AudioSource::Voice AudioSource::StartVoice(AudioClip* clip, float scale, bool oneShot, bool loop) {
    Voice v;
    v.id = AudioSystem::Current().NewVoiceId();
    // The voice shares the samples and copies the name, so it no longer needs the clip object once
    // started.
    v.data = clip ? clip->data() : nullptr;
    v.clipName = clip ? clip->name() : std::string();
    v.scale = scale;
    v.oneShot = oneShot;
    v.startFrame = Engine::Current().timeState().frameCount;
    Send(v, loop);
    return v;
}

void AudioSource::Send(const Voice& v, bool loop) {
    VoiceStart s;
    s.voice = v.id;
    s.source = gameObject() ? gameObject()->name() : name();
    s.clip = v.clipName;
    s.data = v.data;
    s.offset = v.position;
    s.volume = Effective(v);
    s.loop = loop;
    s.oneShot = v.oneShot;
    auto& b = AudioSystem::Current().backend();
    b.Start(s);
    // VoiceStart carries no paused flag, so a voice sent while the source is paused has to be
    // paused separately. This covers one-shots begun during a pause and voices sent again by
    // Resend.
    if (paused_) b.SetPaused(v.id, true);
}

void AudioSource::Resend() {
    if (main_) Send(*main_, loop_);
    for (auto& s : shots_) Send(s, false);
}

void AudioSource::EndVoice(const Voice& v) {
    if (Engine::TryCurrent()) AudioSystem::Current().backend().Stop(v.id);
}

void AudioSource::Play() {
    if (paused_ && main_) {
        UnPause();
        return;
    }
    // Has to come before StartVoice: with paused_ still set, Send would pause the new main voice
    // at once.
    if (paused_) UnPause();  // one-shots paused with the source go on too
    if (main_) EndVoice(*main_);
    main_.reset();
    // A source without a clip is told to play silence: recorded, nothing sounds.
    main_ = StartVoice(clip_.Get(), 1.f, false, loop_);
}

void AudioSource::Pause() {
    if (paused_) return;
    paused_ = true;
    auto& b = AudioSystem::Current().backend();
    if (main_) b.SetPaused(main_->id, true);
    for (auto& s : shots_) b.SetPaused(s.id, true);
}

void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    auto& b = AudioSystem::Current().backend();
    if (main_) b.SetPaused(main_->id, false);
    for (auto& s : shots_) b.SetPaused(s.id, false);
}

void AudioSource::Stop() {
    if (main_) EndVoice(*main_);
    for (auto& s : shots_) EndVoice(s);
    main_.reset();
    shots_.clear();
    paused_ = false;
}

void AudioSource::PlayOneShot(AudioClip* clip, float volumeScale) {
    if (!clip) return;  // nothing to overlap with
    // Negative scales become 0, but there is no upper limit: volume 0.5 with scale 2 plays at 1.0.
    shots_.push_back(StartVoice(clip, std::max(0.f, volumeScale), true, false));
}

bool AudioSource::isPlaying() const {
    if (paused_) return false;
    // A voice without samples is kept until Advance drops it, but it does not count as playing.
    auto sounding = [](const Voice& v) { return v.data && v.data->frames() > 0; };
    if (main_ && sounding(*main_)) return true;
    return std::any_of(shots_.begin(), shots_.end(), sounding);
}

float AudioSource::time() const { return main_ ? static_cast<float>(main_->position) : 0.f; }

void AudioSource::Advance(double dt, int64_t frame) {
    if (paused_) return;
    auto step = [&](Voice& v, bool loop) {
        if (v.startFrame == frame) return true;  // started this frame: its time begins next frame
        double len = v.data ? v.data->length() : 0.0;
        // An empty voice ends even when looping, which also keeps a zero length out of the fmod
        // below.
        if (len <= 0.0) return false;
        v.position += dt;
        if (v.position < len) return true;
        if (!loop) return false;
        // Carries the excess into the next round: a 2 second loop at 1.9 advanced by 0.3 continues
        // at 0.2.
        v.position = std::fmod(v.position, len);
        return true;
    };
    if (main_ && !step(*main_, loop_)) {
        EndVoice(*main_);
        main_.reset();
    }
    for (auto it = shots_.begin(); it != shots_.end();) {
        if (step(*it, false)) {
            ++it;
        } else {
            EndVoice(*it);
            it = shots_.erase(it);
        }
    }
}

}  // namespace engine
