#pragma once
#include <map>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "foundation/audio/MusicConfig.h"
#include "foundation/core/Singleton.h"
#include "foundation/audio/SoundConfig.h"

// Plays sound effects by type from the sound table, each type at most once per 0.05 s of game
// time, and background music by type from the music table. The static calls reach the
// registered manager and do nothing without one; they never create it.
class GameSFXManager : public CatUtilities::Singleton<GameSFXManager> {
public:
    static constexpr float kThrottleSeconds = 0.05f;
    static constexpr float kMinVolumeFadeMultiplier = 0.01f;

    engine::Ref<engine::AudioSource> musicSource;
    engine::Ref<engine::AudioSource> alarmSource;
    engine::Ref<engine::AudioSource> soundSource1;
    engine::Ref<engine::AudioSource> soundSource2;
    engine::Ref<SoundConfig> soundConfig;
    engine::Ref<MusicConfig> musicConfig;
    // Game time at which each type last played; empty from construction.
    std::map<SFXType, float> lastTimePlayASound;

    static void PlaySFXByType(SFXType type, float volumeFadeMultiplier = 1.f, bool isLoop = false);
    // One of the types drawn uniformly, at full volume, not looping.
    static void PlayRandomAudioClip(const std::vector<SFXType>& sfxTypes);
    // Only while music is on in the player data.
    static void PlayMusicByType(MusicType type);
    static void SetMusicEnabled(bool isMusicOn);
    static void SetSoundEnabled(bool isSoundOn);
    static void StopMusic();
    static void PlayAlarm();
    static void SetAllSoundEnabled(bool state);

    void OnCreated() override;
    void VisitFields(engine::FieldVisitor& v) override;

private:
    void PlaySFX(SFXType type, float volumeFadeMultiplier, bool isLoop);
    void PlayMusic(MusicType type);
};
