/*
 * Drives the settings popup as a player would, from the display's settings button to the exit
 * button. It checks that each switch changes the user data, the stored key, the manager that acts
 * on it and the button's sprite together, and that leaving the popup handles the ads and the game
 * state in the right order. The tests begin with all three switches on, so a first press turns one
 * off and a second restores it.
 */
#include <functional>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "foundation/audio/GameSFXManager.h"
#include "foundation/audio/VibrationController.h"
#include "foundation/data/UserData.h"
#include "foundation/state/GameManager.h"
#include "screens/ads/AdsManager.h"
#include "screens/system/SettingUI.h"
#include "tests/screens/system/SystemPopupsFixture.h"

using namespace engine;
using system_popups_test::SystemPopupsTest;

namespace {

class SettingUITest : public SystemPopupsTest {
protected:
    // Opens the settings from the display's settings button.
    SettingUI* OpenFromDisplay() {
        driver().Click(hud().settingBtn->gameObject());
        // Null when the click did not open the popup; the callers assert on the pointer before
        // using it.
        return ui().IsOpened<SettingUI>() ? ui().GetUI<SettingUI>() : nullptr;
    }
    static AudioSource* Music() { return GameSFXManager::TryGetInstance()->musicSource.Get(); }
    static AudioSource* Sound() { return GameSFXManager::TryGetInstance()->soundSource1.Get(); }
};

TEST_F(SettingUITest, EachSwitchTogglesItsFieldKeyManagerAndSprite) {
    struct Switch {
        const char* name;
        const char* button;
        // Pointers to members let one loop body check three different fields and their sprite
        // pairs.
        bool UserData::*field;
        const char* key;
        // A function rather than a value, because the manager's state has to be read again after
        // each click. Music counts as on while its source plays, sound while its source is not
        // paused.
        std::function<bool()> managerOn;
        Ref<Sprite> SettingUI::*onSprite;
        Ref<Sprite> SettingUI::*offSprite;
    };
    const Switch switches[] = {
        {"music", "Panel/Box/MusicButton", &UserData::musicIson, "MusicIsOn", [] { return Music()->isPlaying(); },
         &SettingUI::musicOnSprite, &SettingUI::musicOffSprite},
        {"sound", "Panel/Box/SoundButton", &UserData::soundIsOn, "SoundIsOn", [] { return !Sound()->isPaused(); },
         &SettingUI::soundOnSprite, &SettingUI::soundOffSprite},
        {"vibration", "Panel/Box/VibrationButton", &UserData::vibrate, "VibrateIsOn", [] { return VibrationController::isVibrated(); },
         &SettingUI::vibrationOnSprite, &SettingUI::vibrationOffSprite},
    };
    SettingUI* popup = OpenFromDisplay();
    ASSERT_NE(popup, nullptr);
    UserData* data = UserData::Ins();
    // The popup stays open for all rows; each row presses its button twice and so leaves its
    // switch on.
    for (const Switch& s : switches) {
        SCOPED_TRACE(s.name);
        GameObject* button = Child(popup, s.button);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(SpriteOn(button), (popup->*s.onSprite).Get()) << "the opening shows the stored switch";
        Click(popup, s.button);
        EXPECT_FALSE(data->*s.field);
        // The default of -1 tells a key that was never written from a stored 0.
        EXPECT_EQ(Prefs::GetInt(s.key, -1), 0);
        EXPECT_FALSE(s.managerOn());
        EXPECT_EQ(SpriteOn(button), (popup->*s.offSprite).Get());
        Click(popup, s.button);
        EXPECT_TRUE(data->*s.field);
        EXPECT_EQ(Prefs::GetInt(s.key, -1), 1);
        EXPECT_TRUE(s.managerOn());
        EXPECT_EQ(SpriteOn(button), (popup->*s.onSprite).Get());
    }
}

TEST_F(SettingUITest, MusicSwitchedBackOnPlaysTheBackgroundMusic) {
    SettingUI* popup = OpenFromDisplay();
    ASSERT_NE(popup, nullptr);
    // Stopped by hand first, so the music heard at the end must have been started by the switch
    // and not merely left running.
    Music()->Stop();
    Click(popup, "Panel/Box/MusicButton");
    EXPECT_FALSE(Music()->isPlaying());
    Click(popup, "Panel/Box/MusicButton");
    ASSERT_TRUE(Music()->isPlaying());
    ASSERT_NE(Music()->clip(), nullptr);
    EXPECT_EQ(Music()->clip()->name(), "BG");
}

TEST_F(SettingUITest, OpeningEntersSettingAndExitSavesHidesTheMrecAsksForAnInterstitialThenReturnsToPlay) {
    GameManager* gm = GameManager::TryGetInstance();
    // Cleared before the click so that only sounds started from the opening onward are counted.
    AudioSystem::Current().recorder()->Clear();
    SettingUI* popup = OpenFromDisplay();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(gm->gameState, GameState::Setting);
    EXPECT_EQ(Sent("user_open_setting"), 1);
    int popupSounds = 0;
    for (auto& e : AudioSystem::Current().recorder()->Starts())
        if (e.clip.find("SFX_Popup") != std::string::npos) ++popupSounds;
    EXPECT_EQ(popupSounds, 1);

    AdsManager* ads = AdsManager::TryGetInstance();
    ASSERT_NE(ads, nullptr);
    ads->canShowInterAds = true;
    // Raised by hand so that the exit has something to hide: finding it false afterwards shows
    // that the exit cleared it.
    ads->bMrecShowing = true;
    const std::string interShow = "[Pelmar3rdLib]==> AdBridge Call Show Ad Inter!";
    // Counted before the exit so that interstitial calls logged earlier do not matter; exactly one
    // more is expected.
    const int shows = log().Count(interShow);
    Click(popup, "Panel/Box/ExitButton");
    EXPECT_FALSE(ads->bMrecShowing);
    EXPECT_EQ(log().Count(interShow), shows + 1);
    EXPECT_EQ(gm->gameState, GameState::Setting) << "the popup closes 0.3 s later";
    EXPECT_TRUE(ui().IsOpened<SettingUI>());
    // The ad calls are checked before this wait and the return to play after it: the state changes
    // with the close, not with the press.
    StepSeconds(0.3f);
    EXPECT_EQ(gm->gameState, GameState::GamePlay);
    EXPECT_FALSE(ui().IsOpened<SettingUI>());
}

TEST_F(SettingUITest, ClosingReturnsToGamePlayWhateverTheStateBefore) {
    GameManager* gm = GameManager::TryGetInstance();
    // Starting from Shop tells a fixed return to GamePlay from a return to the earlier state,
    // which would end in Shop.
    gm->ChangeState(GameState::Shop);
    // No frames are stepped after this, so CloseDirectly must change the state within the call,
    // without the button's 0.3 s delay.
    ui().OpenUI_Immediately<SettingUI>()->CloseDirectly();
    EXPECT_EQ(gm->gameState, GameState::GamePlay);
}

}  // namespace
