#pragma once
#include "engine/ui/Image.h"
#include "foundation/ui/ButtonBase.h"
#include "foundation/ui/UICanvas.h"

// The settings popup: music, sound and vibration switches applied and stored at once; the exit
// button saves the store, hides the MREC, asks for an interstitial and closes.
class SettingUI : public UICanvas {
public:
    engine::Ref<ButtonBase> musicBtn, soundBtn, vibrationBtn, exitBtn;
    engine::Ref<engine::Sprite> musicOnSprite, musicOffSprite;
    engine::Ref<engine::Sprite> soundOnSprite, soundOffSprite;
    engine::Ref<engine::Sprite> vibrationOnSprite, vibrationOffSprite;
    bool isMusicOn = true;
    bool isSoundOn = true;
    bool isVibrationOn = true;

    void Open() override;
    void CloseDirectly() override;

    void UpdateAllUI();
    void OnMusicBtn();
    void UpdateMusicUI();
    void OnSoundBtn();
    void UpdateSoundUI();
    void OnVibrationBtn();
    void UpdateVibrationUI();
    void OnExitBtnAsync();
    void SavePlayerPreferences();

    void OnEnable() override;
    void OnDisable() override;
    void VisitFields(engine::FieldVisitor& v) override;
};
