/*
 * Works on three flags copied from the player's data: Open loads them, a button flips one, and the
 * matching Update method passes the value on to the sprite, to the audio or vibration side and to
 * UserData. Open uses the same Update methods for its first drawing, so showing the popup also
 * reapplies and rewrites the current values. The game state is Setting from Open until
 * CloseDirectly.
 */
#include "screens/system/SettingUI.h"

#include "engine/core/Fields.h"
#include "engine/core/TypeRegistry.h"
#include "engine/storage/Prefs.h"
#include "foundation/audio/GameSFXManager.h"
#include "foundation/audio/VibrationController.h"
#include "foundation/data/UserData.h"
#include "foundation/state/GameManager.h"
#include "screens/ads/AdsManager.h"
#include "screens/ads/FirebaseEventLogger.h"
#include "screens/ads/FirebaseKeys.h"
#include "screens/system/SystemPopups.h"

ENGINE_REGISTER_TYPE(SettingUI, UICanvas, "SettingUI");

void SettingUI::Open() {
    UICanvas::Open();
    GameManager::Instant()->ChangeState(GameState::Setting);
    AdsManager::Instant()->ShowMrecsAds(FirebaseKeys::mrec_on_off_setting().BooleanValue(), panel.Get());
    system_popups::SendEvent(FirebaseEventLogger::USER_SETTING);
    GameSFXManager::PlaySFXByType(SFXType::SFX_Popup, 1.f, false);
    // Without user data the flags keep their last values, true at first, and are still shown and
    // applied.
    if (UserData* data = UserData::Ins()) {
        isMusicOn = data->musicIson;
        isSoundOn = data->soundIsOn;
        isVibrationOn = data->vibrate;
    }
    // Must follow the load above: run earlier, it would write outdated flags over the stored
    // settings.
    UpdateAllUI();
}

void SettingUI::CloseDirectly() {
    // The state becomes GamePlay whatever it was before the popup opened, so opening it from
    // another state does not lead back there.
    GameManager::Instant()->ChangeState(GameState::GamePlay);
    UICanvas::CloseDirectly();
}

void SettingUI::OnEnable() {
    system_popups::Bind(musicBtn, this, &SettingUI::OnMusicBtn);
    system_popups::Bind(soundBtn, this, &SettingUI::OnSoundBtn);
    system_popups::Bind(vibrationBtn, this, &SettingUI::OnVibrationBtn);
    system_popups::Bind(exitBtn, this, &SettingUI::OnExitBtnAsync);
}

void SettingUI::OnDisable() {
    system_popups::Unbind(musicBtn, this, &SettingUI::OnMusicBtn);
    system_popups::Unbind(soundBtn, this, &SettingUI::OnSoundBtn);
    system_popups::Unbind(vibrationBtn, this, &SettingUI::OnVibrationBtn);
    system_popups::Unbind(exitBtn, this, &SettingUI::OnExitBtnAsync);
}

void SettingUI::UpdateAllUI() {
    UpdateMusicUI();
    UpdateSoundUI();
    UpdateVibrationUI();
}

void SettingUI::OnMusicBtn() {
    isMusicOn = !isMusicOn;
    UpdateMusicUI();
    // Comes after UpdateMusicUI, so that the music is already enabled when the track is asked for.
    // Switching off needs no step here, as the update has disabled the music. Opening the popup
    // goes through the update alone and does not ask for the track.
    if (isMusicOn) GameSFXManager::PlayMusicByType(MusicType::BG);
}

void SettingUI::UpdateMusicUI() {
    system_popups::ShowSprite(musicBtn, isMusicOn ? musicOnSprite : musicOffSprite);
    GameSFXManager::SetMusicEnabled(isMusicOn);
    if (UserData* data = UserData::Ins()) data->SetBoolData(UserData::Key_MusicIsOn, data->musicIson, isMusicOn);
}

void SettingUI::OnSoundBtn() {
    // Starting from on, the flag becomes false, the off sprite appears, the sound is disabled and
    // false is stored under Key_SoundIsOn.
    isSoundOn = !isSoundOn;
    UpdateSoundUI();
}

void SettingUI::UpdateSoundUI() {
    system_popups::ShowSprite(soundBtn, isSoundOn ? soundOnSprite : soundOffSprite);
    GameSFXManager::SetSoundEnabled(isSoundOn);
    if (UserData* data = UserData::Ins()) data->SetBoolData(UserData::Key_SoundIsOn, data->soundIsOn, isSoundOn);
}

void SettingUI::OnVibrationBtn() {
    // Same path as the sound switch; turning it on plays no sample vibration.
    isVibrationOn = !isVibrationOn;
    UpdateVibrationUI();
}

void SettingUI::UpdateVibrationUI() {
    system_popups::ShowSprite(vibrationBtn, isVibrationOn ? vibrationOnSprite : vibrationOffSprite);
    VibrationController::SetVibrationEnabled(isVibrationOn);
    if (UserData* data = UserData::Ins()) data->SetBoolData(UserData::Key_Vibrate, data->vibrate, isVibrationOn);
}

void SettingUI::OnExitBtnAsync() {
    // Saved before the interstitial is asked for, so that changed switches are not left unsaved
    // while an ad covers the game.
    engine::Prefs::Save();
    AdsManager* ads = AdsManager::Instant();
    // The MREC shown by Open goes away before the full-screen ad is requested.
    ads->CloseMrecAds();
    ads->ShowInterAds();
    Close(0.3f);
}

// Saves without the ad calls and the closing that OnExitBtnAsync adds.
void SettingUI::SavePlayerPreferences() { engine::Prefs::Save(); }

void SettingUI::VisitFields(engine::FieldVisitor& v) {
    UICanvas::VisitFields(v);
    v.Field("musicBtn", musicBtn);
    v.Field("soundBtn", soundBtn);
    v.Field("vibrationBtn", vibrationBtn);
    v.Field("exitBtn", exitBtn);
    v.Field("musicOnSprite", musicOnSprite);
    v.Field("musicOffSprite", musicOffSprite);
    v.Field("soundOnSprite", soundOnSprite);
    v.Field("soundOffSprite", soundOffSprite);
    v.Field("vibrationOnSprite", vibrationOnSprite);
    v.Field("vibrationOffSprite", vibrationOffSprite);
}
