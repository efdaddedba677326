/*
 * Drives the town display the way the rest of the game does and checks what the player would see.
 * Input comes from direct calls on the display, events raised on the GM action hub, state changes
 * in GameManager and simulated pointer input; results are read back from the widgets. Several
 * tests run a table of steps in order on one display, so a row can depend on the rows before it.
 * Timed behaviour is checked just before and just after its limit, so the step lengths belong to
 * the expectations.
 */
#include <functional>
#include <stdexcept>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/camera/FreeLookCamera.h"
#include "engine/core/Time.h"
#include "engine/storage/Prefs.h"
#include "foundation/hub/GM.h"
#include "foundation/hub/GM_GameplayMode.h"
#include "foundation/state/GameManager.h"
#include "foundation/ui/MoneyCount.h"
#include "gameplay/camera/CameraSingleton.h"
#include "tests/screens/display/TownDisplayFixture.h"

using namespace engine;
using town_display::TownDisplayTest;

namespace {

class GamePlayUITest : public TownDisplayTest {
protected:
    GM_Action& action() { return *GM::TryGetInstance()->action; }
    // The fill drawn now, which can lag behind hud().fillTarget while the bar moves.
    float fill() { return UITestDriver::FillOf(hud().experienceFill->gameObject()); }
    // Counts every matching start since the recorder was last cleared, so the expectations below
    // are running totals.
    int ProgressSounds() {
        int n = 0;
        for (auto& e : AudioSystem::Current().recorder()->Starts())
            if (e.clip.find("SFX_Progress") != std::string::npos) ++n;
        return n;
    }
    // Changes the current mode itself, as the chat bubble test needs. The experience group test
    // raises the change event by hand instead.
    void SetMode(EGameplayMode mode) { GM::TryGetInstance()->gameplayMode->SeteGameplayMode(mode); }
};

TEST_F(GamePlayUITest, TheTemplateWiresEveryPartOfTheDisplay) {
    GamePlayUI& h = hud();
    // Each flag carries its field name, so a failure says which reference the template left empty.
    struct Part {
        const char* field;
        bool set;
    } parts[] = {{"canvasGroup", bool(h.canvasGroup)},       {"topPanel", bool(h.topPanel)},
                 {"chestBtn", bool(h.chestBtn)},             {"chestSilverBtn", bool(h.chestSilverBtn)},
                 {"chestGoldBtn", bool(h.chestGoldBtn)},     {"settingBtn", bool(h.settingBtn)},
                 {"skinBtn", bool(h.skinBtn)},               {"_objExpGroup", bool(h._objExpGroup)},
                 {"levelText", bool(h.levelText)},           {"experienceFill", bool(h.experienceFill)},
                 {"humanChatObject", bool(h.humanChatObject)}, {"chatText", bool(h.chatText)},
                 {"iconTalk", bool(h.iconTalk)},             {"talkTypeData", bool(h.talkTypeData)},
                 {"levelRequireText", bool(h.levelRequireText)}, {"missionText", bool(h.missionText)},
                 {"uIScaler", bool(h.uIScaler)},             {"vfx_StarEXP", bool(h.vfx_StarEXP)},
                 {"tutObject", bool(h.tutObject)},           {"attackTutorial", bool(h.attackTutorial)},
                 {"shineEffect", bool(h.shineEffect)}};
    for (const Part& p : parts) EXPECT_TRUE(p.set) << p.field;
    EXPECT_EQ(h.experienceFill->type, Image::Type::Filled);
    EXPECT_EQ(h.experienceFill->fillMethod, Image::FillMethod::Horizontal);
    EXPECT_TRUE(h.topPanel->GetComponentInChildren<MoneyCount>() != nullptr) << "the coin counter sits in the top bar";
    // The loop goes over addresses so that the references themselves are not copied.
    for (auto* b : {&h.chestBtn, &h.chestSilverBtn, &h.chestGoldBtn, &h.settingBtn, &h.skinBtn})
        EXPECT_TRUE((*b)->transform()->IsChildOf(h.topPanel->transform()));
    EXPECT_EQ(log().CountAtLevel(LogLevel::Warning), 0);
    EXPECT_EQ(log().CountAtLevel(LogLevel::Error), 0);
}

TEST_F(GamePlayUITest, TheFirstExperienceUpdateSetsTheBarSilentlyAndLaterOnesMoveItAtFivePerSecond) {
    // The town's experience manager fed the bar at start, from the stored level 1 with 0 of 10.
    EXPECT_FALSE(hud().isExpOld);
    EXPECT_EQ(UITestDriver::TextOf(hud().levelText->gameObject()), "1");
    EXPECT_FLOAT_EQ(fill(), 0.f);
    // The flag makes the next update count as the first: it puts the bar straight on its target
    // and plays no sound.
    hud().isExpOld = true;  // as on a display that was just made
    // Drops sounds recorded while the town started, so that the count begins at zero.
    AudioSystem::Current().recorder()->Clear();
    hud().UpdateExpInterface(3, 10, 2);
    EXPECT_EQ(UITestDriver::TextOf(hud().levelText->gameObject()), "2");
    EXPECT_FLOAT_EQ(fill(), 0.3f);
    EXPECT_EQ(ProgressSounds(), 0);

    hud().UpdateExpInterface(8, 10, 2);
    EXPECT_EQ(ProgressSounds(), 1);
    EXPECT_FLOAT_EQ(fill(), 0.3f) << "later updates leave the bar to move";
    Step(5);
    // A frame moves the bar by 5 / 60, about 0.083. Five frames take it from 0.3 to about 0.717,
    // still short of 0.8.
    EXPECT_NEAR(fill(), 0.3f + 5.f * 5.f / 60.f, 1e-5f);
    // 0.5 at 5 per second is six frames of 1/60 s, a seventh at most for rounding.
    Step(2);
    // An exact comparison, which holds only if the last step is cut to the distance left. The
    // three frames after it show that the bar does not move past the target or swing around it.
    EXPECT_EQ(fill(), hud().fillTarget) << "it stops exactly on the target";
    EXPECT_FLOAT_EQ(fill(), 0.8f);
    Step(3);
    EXPECT_FLOAT_EQ(fill(), 0.8f);

    // A level-up lowers the target: the bar runs backwards.
    hud().UpdateExpInterface(1, 20, 3);
    EXPECT_EQ(UITestDriver::TextOf(hud().levelText->gameObject()), "3");
    Step(1);
    EXPECT_NEAR(fill(), 0.8f - 5.f / 60.f, 1e-5f);
    StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(fill(), 0.05f);
    // Two sounds for three updates since the clear, because the first was silent.
    EXPECT_EQ(ProgressSounds(), 2);

    // Paused, the bar holds.
    hud().UpdateExpInterface(10, 20, 3);
    Time::SetTimeScale(0.f);
    StepSeconds(1.f);
    EXPECT_FLOAT_EQ(fill(), 0.05f);
    Time::SetTimeScale(1.f);
    StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(fill(), 0.5f);
}

TEST_F(GamePlayUITest, TheBarTargetStaysWithinZeroAndOneAndIsFullWithoutARequirement) {
    // A requirement of zero or less counts as full, even for 0/0, which avoids the division.
    // Otherwise the quotient is held within the range: 12/10 becomes 1 and -3/10 becomes 0.
    struct Case {
        int start, end;
        float target;
    } cases[] = {{3, 10, 0.3f}, {5, 0, 1.f}, {5, -2, 1.f}, {0, 0, 1.f}, {12, 10, 1.f}, {-3, 10, 0.f}, {0, 10, 0.f}};
    for (const Case& c : cases) {
        hud().UpdateExpInterface(c.start, c.end, 4);
        EXPECT_FLOAT_EQ(hud().fillTarget, c.target) << c.start << "/" << c.end;
        // At 5 per second this covers 1.25, more than the whole bar, so each case arrives before
        // the next one starts.
        StepSeconds(0.25f);
        EXPECT_FLOAT_EQ(fill(), c.target) << c.start << "/" << c.end;
    }
}

TEST_F(GamePlayUITest, ChestButtonsFollowTheChestsAndAnUnknownKindIsOutOfRange) {
    // The rows build on each other. Switching a chest on adds its button to those already shown,
    // while switching off hides all three, whichever kind is named. That is why turning off the
    // plain chest also clears silver and gold, and why a car with false raises no error.
    struct Step {
        PoolType chest;
        bool active;
        bool plain, silver, gold;
    } steps[] = {
        {PoolType::ChestSilver, true, false, true, false}, {PoolType::Chest, true, true, true, false},
        {PoolType::ChestGold, true, true, true, true},     {PoolType::Chest, false, false, false, false},
        {PoolType::ChestGold, true, false, false, true},   {PoolType::Traffic_Car_1, false, false, false, false},
    };
    EXPECT_FALSE(Shown(hud().chestBtn));
    EXPECT_FALSE(Shown(hud().chestSilverBtn));
    EXPECT_FALSE(Shown(hud().chestGoldBtn));
    for (const Step& s : steps) {
        action().OnChestActiveChange.Raise(s.chest, s.active);
        EXPECT_EQ(Shown(hud().chestBtn), s.plain) << EnumName(s.chest) << " " << s.active;
        EXPECT_EQ(Shown(hud().chestSilverBtn), s.silver) << EnumName(s.chest) << " " << s.active;
        EXPECT_EQ(Shown(hud().chestGoldBtn), s.gold) << EnumName(s.chest) << " " << s.active;
    }
    try {
        // Only an active unknown kind is refused. The exception has to travel out through Raise to
        // be caught here, and its text names the argument at fault.
        action().OnChestActiveChange.Raise(PoolType::Traffic_Car_1, true);
        FAIL() << "no error";
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("chestType"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(Shown(hud().chestBtn));
}

TEST_F(GamePlayUITest, TheExperienceGroupFollowsTheGameplayModeAndAnUnknownModeIsOutOfRange) {
    // The result depends on the mode being entered. Halloween hides the group and Normal shows it,
    // while None leaves it as it was: hidden after Halloween in the second row, shown after Normal
    // in the last.
    struct Step {
        EGameplayMode to;
        bool shown;
    } steps[] = {{EGameplayMode::Halloween, false}, {EGameplayMode::None, false}, {EGameplayMode::Normal, true},
                 {EGameplayMode::None, true}};
    for (const Step& s : steps) {
        action().OnGameplayModeChange.Raise(EGameplayMode::None, s.to);
        EXPECT_EQ(Shown(hud()._objExpGroup), s.shown) << EnumName(s.to);
    }
    try {
        // The cast makes a value outside the modes used above, which the handler refuses with the
        // name of its argument.
        action().OnGameplayModeChange.Raise(EGameplayMode::Normal, static_cast<EGameplayMode>(7));
        FAIL() << "no error";
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("to"), std::string::npos) << e.what();
    }
}

TEST_F(GamePlayUITest, TheChatBubbleShowsItsSpeakerForItsTimeExceptForNullAndInTheHalloweenMode) {
    // The bubble needs both a speaker other than Null and a mode other than Halloween. The None
    // mode lets it through like Normal.
    struct Case {
        EGameplayMode mode;
        TalkType speaker;
        bool shown;
    } cases[] = {{EGameplayMode::Normal, TalkType::Owner, true},     {EGameplayMode::Normal, TalkType::Null, false},
                 {EGameplayMode::Halloween, TalkType::Dog, false},   {EGameplayMode::Halloween, TalkType::Null, false},
                 {EGameplayMode::None, TalkType::Clown, true}};
    for (const Case& c : cases) {
        SetMode(c.mode);
        // The 2 is the time on screen in seconds, checked at 1.9 s and 2.1 s.
        hud().SetHumanChat("Meow!", 2, c.speaker);
        ASSERT_EQ(Shown(hud().humanChatObject), c.shown) << EnumName(c.mode) << " " << EnumName(c.speaker);
        if (c.shown) {
            EXPECT_EQ(UITestDriver::TextOf(hud().chatText->gameObject()), "Meow!");
            // The icon path is built from the speaker's enum name, so renaming a speaker means
            // renaming its sprite too.
            EXPECT_EQ(UITestDriver::SpriteOf(hud().iconTalk->gameObject()), "Sprites/Talk/" + EnumName(c.speaker));
            StepSeconds(1.9f);
            EXPECT_TRUE(Shown(hud().humanChatObject));
        }
        // For a bubble that was refused, this confirms that nothing brings it up late.
        StepSeconds(0.2f);
        EXPECT_FALSE(Shown(hud().humanChatObject));
    }
}

TEST_F(GamePlayUITest, TheLevelRequiredLineHidesWhenTheFirstWaitEndsEvenAfterANewerText) {
    EXPECT_FALSE(Shown(hud().levelRequireText));
    hud().SetLevelRequireText("LEVEL 5");
    EXPECT_TRUE(Shown(hud().levelRequireText));
    EXPECT_EQ(hud().levelRequireText->text(), "LEVEL 5");
    // The first call starts a 3 s wait, and the second call at 2 s replaces the text without
    // restarting it. The line is still there at 2.9 s and gone at 3.1 s, when the newer text has
    // been up for only 1.1 s.
    StepSeconds(2.f);
    hud().SetLevelRequireText("LEVEL 7");
    EXPECT_EQ(hud().levelRequireText->text(), "LEVEL 7");
    StepSeconds(0.9f);
    EXPECT_TRUE(Shown(hud().levelRequireText));
    StepSeconds(0.2f);
    EXPECT_FALSE(Shown(hud().levelRequireText)) << "the first wait hides the newer text";
}

TEST_F(GamePlayUITest, TheMissionEffectPlaysOnlyWhenTheMissionChanges) {
    ASSERT_TRUE(hud().uIScaler);
    // The town's start puts the stored level's mission up with the effect; let that end first.
    EXPECT_EQ(hud().missionText->text(), "Knock over the crates by the shed");
    // Without this wait, the effect from the town's start would still be on and would hide whether
    // the new text had started one.
    StepSeconds(3.1f);
    EXPECT_FALSE(hud().uIScaler->isOn());
    hud().SetMissionText("Break 3 crates");
    EXPECT_EQ(hud().missionText->text(), "Break 3 crates");
    EXPECT_TRUE(hud().uIScaler->isOn());
    StepSeconds(2.9f);
    EXPECT_TRUE(hud().uIScaler->isOn());
    StepSeconds(0.2f);
    EXPECT_FALSE(hud().uIScaler->isOn()) << "on for timeScale seconds";
    // The text is compared with previousText, and an equal one leaves the scaler off. The next,
    // different text shows that the effect can still start again.
    hud().SetMissionText("Break 3 crates");
    EXPECT_FALSE(hud().uIScaler->isOn()) << "a repeated text does nothing";
    hud().SetMissionText("Find the dog");
    EXPECT_TRUE(hud().uIScaler->isOn());
    EXPECT_EQ(hud().previousText, "Find the dog");
}

TEST_F(GamePlayUITest, TheTopBarFollowsTheGameStateAndComesBackWhenAPackOfferCloses) {
    GameManager& gm = *GameManager::TryGetInstance();
    // Each row starts from the bar as the row before left it, so their order matters. Closing an
    // offer shows the bar whatever the state is: after Shop has hidden it, the close event brings
    // it back.
    struct Step {
        const char* what;
        std::function<void()> act;
        bool shown;
    } steps[] = {
        {"LevelUp", [&] { gm.ChangeState(GameState::LevelUp); }, false},
        {"GamePlay", [&] { gm.ChangeState(GameState::GamePlay); }, true},
        {"offer opens", [&] { action().OnPopupPackBaseActiveChange.Raise(true); }, false},
        {"offer closes", [&] { action().OnPopupPackBaseActiveChange.Raise(false); }, true},
        {"Shop", [&] { gm.ChangeState(GameState::Shop); }, false},
        {"offer closes outside GamePlay", [&] { action().OnPopupPackBaseActiveChange.Raise(false); }, true},
        {"DisableTopPanel", [&] { hud().DisableTopPanel(); }, false},
        {"ActiveTopPanel", [&] { hud().ActiveTopPanel(); }, true},
    };
    for (auto& s : steps) {
        s.act();
        EXPECT_EQ(Shown(hud().topPanel), s.shown) << s.what;
    }
    // Closed, the display no longer follows the state.
    UIManager::TryGetInstance()->CloseUI_Directly<GamePlayUI>();
    gm.ChangeState(GameState::LevelUp);
    // Reads the panel's own flag, because the closed display around it may be inactive. LevelUp
    // would have hidden the panel had the display still been listening.
    EXPECT_TRUE(hud().topPanel->activeSelf());
}

TEST_F(GamePlayUITest, OnCanvasTurnsAnExactlyOpaqueDisplayClearAndAnyOtherAlphaOpaque) {
    // Only an alpha of exactly 1 counts as opaque. At 0.999 the display turns fully opaque, not
    // clear, so a half-faded display needs two calls to disappear.
    struct Case {
        float before, after;
    } cases[] = {{1.f, 0.f}, {0.f, 1.f}, {0.5f, 1.f}, {0.999f, 1.f}};
    for (const Case& c : cases) {
        hud().canvasGroup->SetAlpha(c.before);
        hud().OnCanvas();
        EXPECT_FLOAT_EQ(hud().canvasGroup->alpha(), c.after) << c.before;
    }
}

TEST_F(GamePlayUITest, ReopeningHidesTheTimedLinesAndThePlainChestButtonOnly) {
    action().OnChestActiveChange.Raise(PoolType::Chest, true);
    action().OnChestActiveChange.Raise(PoolType::ChestSilver, true);
    // The 30 s keep the bubble from running out by itself. No time is stepped before the
    // reopening, so whatever is hidden afterwards was hidden by it.
    hud().SetHumanChat("Woof", 30, TalkType::Dog);
    hud().SetLevelRequireText("LEVEL 9");
    // Opens a display that is already open, without closing it first. The setup runs again, and
    // the silver button below keeps its state through it.
    UIManager::TryGetInstance()->OpenUI_Immediately<GamePlayUI>();
    EXPECT_FALSE(Shown(hud().chestBtn));
    EXPECT_TRUE(Shown(hud().chestSilverBtn));
    EXPECT_FALSE(Shown(hud().humanChatObject));
    EXPECT_FALSE(Shown(hud().levelRequireText));
    EXPECT_TRUE(Shown(hud().tutObject));
}

TEST_F(GamePlayUITest, TappingTheControlTutorialDismissesItForGood) {
    ASSERT_TRUE(Shown(hud().tutObject));
    EXPECT_FALSE(Prefs::HasKey("Control TUT"));
    // Clicks through the UI driver instead of calling a handler, so the tutorial has to receive
    // the pointer itself.
    driver().Click(hud().tutObject.Get());
    EXPECT_FALSE(Shown(hud().tutObject));
    EXPECT_EQ(Prefs::GetInt("Control TUT", 0), 1);
    // Opening the display again runs the check that first showed the tutorial. The stored
    // preference now keeps it away.
    UIManager& ui = *UIManager::TryGetInstance();
    ui.CloseUI_Directly<GamePlayUI>();
    ui.OpenUI_Immediately<GamePlayUI>();
    EXPECT_FALSE(Shown(hud().tutObject));

    // The attack tutorial stays hidden until it is asked for, and the dismissal stored above does
    // not hold it back.
    EXPECT_FALSE(Shown(hud().attackTutorial));
    hud().ActiveAttackTutorial();
    EXPECT_TRUE(Shown(hud().attackTutorial));
}

TEST_F(GamePlayUITest, TheShineSetterSwitchesTheAuthoredEffect) {
    ASSERT_TRUE(hud().shineEffect);
    EXPECT_FALSE(hud().Shine());
    hud().SetShine(true);
    // The display's getter and the effect's own flag are both read, so the setter has to reach the
    // effect and not just store a value.
    EXPECT_TRUE(hud().Shine());
    EXPECT_TRUE(hud().shineEffect->shine());
    hud().SetShine(false);
    EXPECT_FALSE(hud().shineEffect->shine());
}

TEST_F(GamePlayUITest, DraggingOnTheControlAreaTurnsTheFreeLookRigAndReleasingStopsIt) {
    GameObject* area = driver().Find("CamControlArea");
    ASSERT_NE(area, nullptr);
    FreeLookCamera* rig = CameraSingleton::TryGetInstance()->freeLookRig.Get();
    ASSERT_NE(rig, nullptr);
    Vector2 c = driver().CenterOf(area);
    // A press goes to whatever lies on top at that point, so the area must be uncovered at its
    // centre for the drag to reach it.
    ASSERT_EQ(driver().HitAt(c), area);
    driver().PointerDownAt(c);
    // Moves in four steps, ending 160 across and 40 along y from the centre, so that the press
    // turns into a drag.
    for (int i = 1; i <= 4; ++i) driver().MoveTo(c + Vector2{40.f * i, 10.f * i});
    // The drag works by naming the input that each camera axis reads. Emptying the names on
    // release leaves the axes without input, so the rig stops turning.
    EXPECT_EQ(rig->xAxis().inputAxisName, "Mouse X");
    EXPECT_EQ(rig->yAxis().inputAxisName, "Mouse Y");
    driver().PointerUp();
    EXPECT_EQ(rig->xAxis().inputAxisName, "");
    EXPECT_EQ(rig->yAxis().inputAxisName, "");
}

}  // namespace
