/*
 * Plays effects and music by looking up a type in a configured table and driving one of four audio
 * sources. The static calls find the registered instance, check the player's settings where they
 * apply, and pass on to the private methods, which pick the row and set volume and clip. Effects
 * also go through a per-type time check, whose record lives in the instance. Missing sources,
 * tables or rows end a call silently.
 */
#include "foundation/audio/GameSFXManager.h"

#include <string>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/RunSummary.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/data/UserData.h"

// Registers before GameManager in a load, so the music of its start-up finds the manager.
ENGINE_REGISTER_TYPE_ORDER(GameSFXManager, engine::Behaviour, "GameSFXManager", -2000);

namespace {

// "music=BG" in a headless run's summary: the clip sounding on the music source.
const bool kSummaryField = [] {
    // Runs during static initialisation, so it just registers the callback; the manager is looked
    // up when the summary asks for the value.
    engine::RunSummary::AddField("music", [] {
        // Each link may be absent, the engine included, and the field then reads "none".
        GameSFXManager* m = engine::Engine::TryCurrent() ? GameSFXManager::TryGetInstance() : nullptr;
        engine::AudioSource* src = m ? m->musicSource.Get() : nullptr;
        return src && src->isPlaying() && src->clip() ? src->clip()->name() : std::string("none");
    });
    return true;
}();

}  // namespace

void GameSFXManager::OnCreated() {
    SingletonBase::OnCreated();
    if (TryGetInstance() != this) return;  // a duplicate: its object goes
    engine::GameObject::DontDestroyOnLoad(gameObject());
}

void GameSFXManager::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("musicSource", musicSource);
    v.Field("alarmSource", alarmSource);
    v.Field("soundSource1", soundSource1);
    v.Field("soundSource2", soundSource2);
    v.Field("soundConfig", soundConfig);
    v.Field("musicConfig", musicConfig);
}

void GameSFXManager::PlaySFXByType(SFXType type, float volumeFadeMultiplier, bool isLoop) {
    UserData* data = UserData::Ins();
    if (!data || !data->soundIsOn) return;
    GameSFXManager* self = TryGetInstance();
    // A multiplier of 0.01 or less counts as silence. Leaving here does not touch the time record,
    // so a silent request cannot hold back an audible one.
    if (!self || type == SFXType::none || volumeFadeMultiplier <= kMinVolumeFadeMultiplier) return;
    const float now = engine::Time::time();
    auto last = self->lastTimePlayASound.find(type);
    // With a limit of 0.05 s, a type played at 2.00 is dropped at 2.03 and accepted at 2.10. Other
    // types are not affected.
    if (last != self->lastTimePlayASound.end() && now - last->second < kThrottleSeconds) return;
    self->PlaySFX(type, volumeFadeMultiplier, isLoop);
    // The time is stored after each accepted request, even if PlaySFX found no row or source for
    // it.
    self->lastTimePlayASound[type] = now;
}

void GameSFXManager::PlayRandomAudioClip(const std::vector<SFXType>& sfxTypes) {
    if (sfxTypes.empty()) return;
    // The upper bound is exclusive, so the index stays within the list. The chosen type still
    // passes the sound setting and the throttle.
    PlaySFXByType(sfxTypes[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(sfxTypes.size())))], 1.f, false);
}

void GameSFXManager::PlaySFX(SFXType type, float volumeFadeMultiplier, bool isLoop) {
    SoundConfig* table = soundConfig.Get();
    if (!table) return;
    const Sound* row = nullptr;
    for (const Sound& s : table->sounds)  // the whole table: a later row overrides an earlier one
        if (s.type == type) row = &s;
    if (!row) return;
    engine::AudioSource* source = row->preferedAudioSource == 2 ? soundSource2.Get() : soundSource1.Get();
    if (!source) return;
    // The volume belongs to the source, so it is set anew for each effect: a row at 0.8 with a
    // multiplier of 0.5 gives 0.4.
    source->SetVolume(row->volume * volumeFadeMultiplier);
    if (isLoop) {
        source->SetLoop(true);
        // A looping effect takes over the source's own clip, whereas the other branch plays its
        // clip as a one-shot and leaves the assigned clip alone.
        source->SetClip(row->clip.Get());
        source->Play();
    } else {
        source->SetLoop(false);
        source->PlayOneShot(row->clip.Get());
    }
}

void GameSFXManager::PlayMusicByType(MusicType type) {
    UserData* data = UserData::Ins();
    if (!data || !data->musicIson) return;
    if (GameSFXManager* self = TryGetInstance()) self->PlayMusic(type);
}

// As with effects, the last row of a type wins. Looping is left as the source has it, and asking
// for the type already playing assigns the clip and calls Play again.
void GameSFXManager::PlayMusic(MusicType type) {
    MusicConfig* table = musicConfig.Get();
    engine::AudioSource* source = musicSource.Get();
    if (!table || !source) return;
    const Music* row = nullptr;
    for (const Music& m : table->sounds)
        if (m.type == type) row = &m;
    if (!row) return;
    source->SetVolume(row->volume);
    source->SetClip(row->clip.Get());
    source->Play();
}

// Acts on the source alone; the player-data flag that PlayMusicByType checks is not changed here.
void GameSFXManager::SetMusicEnabled(bool isMusicOn) {
    GameSFXManager* self = TryGetInstance();
    engine::AudioSource* source = self ? self->musicSource.Get() : nullptr;
    if (!source) return;
    if (isMusicOn) source->Play();
    else source->Pause();
}

void GameSFXManager::SetSoundEnabled(bool isSoundOn) {
    GameSFXManager* self = TryGetInstance();
    engine::AudioSource* source = self ? self->soundSource1.Get() : nullptr;
    if (!source) return;
    if (isSoundOn) source->Play();
    else source->Pause();
}

void GameSFXManager::StopMusic() {
    GameSFXManager* self = TryGetInstance();
    // Pausing keeps the clip assigned, so SetMusicEnabled(true) can play it again.
    if (engine::AudioSource* source = self ? self->musicSource.Get() : nullptr) source->Pause();
}

void GameSFXManager::PlayAlarm() {
    GameSFXManager* self = TryGetInstance();
    engine::AudioSource* source = self ? self->alarmSource.Get() : nullptr;
    if (!source) return;
    // Stopping first makes a repeated alarm start from the beginning.
    source->Stop();
    source->Play();
}

void GameSFXManager::SetAllSoundEnabled(bool state) {
    GameSFXManager* self = TryGetInstance();
    if (!self) return;
    if (engine::AudioSource* source = self->musicSource.Get()) {
        if (state) source->Play();
        else source->Pause();
    }
    if (UserData* data = UserData::Ins()) data->SetBoolData(UserData::Key_SoundIsOn, data->soundIsOn, state);
}
