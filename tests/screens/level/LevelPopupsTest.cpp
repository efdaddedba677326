/*
 * Covers the level screens in two settings. TownPopupsTest runs the shipped town with the ad
 * bridge started, and checks the level-up popup's text, sound and ad requests and the mission
 * line. RewardCheckTest builds a tiny scene from JSON with just a UIManager and a LevelRewardShow,
 * and checks when the task from CheckShowPopup completes. Plain subclasses take the place of the
 * two reward screens there, so opening them starts no ads.
 */
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/PrefsStore.h"
#include "engine/ui/UITestDriver.h"
#include "foundation/state/GameManager.h"
#include "foundation/ui/UIManager.h"
#include "screens/ads/AdsManager.h"
#include "screens/display/GamePlayUI.h"
#include "screens/level/LevelMissionText.h"
#include "screens/level/LevelRewardShow.h"
#include "screens/level/LevelUpPopup.h"
#include "screens/rewards/ChooseYourRewardPopup.h"
#include "screens/rewards/SkinCongratulationPopup.h"
#include "sdk/bridge/AdBridge.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// The shipped town on stored level 4, with the ad SDK started and its units loaded.
class TownPopupsTest : public testing_support::EngineTest {
protected:
    // The level has to be stored before the scene loads, because the mission line is filled from
    // it at the scene start.
    void PrepareData(const std::filesystem::path& folder) override {
        PrefsStore store(folder);
        store.SetInt("Level", 4);
        store.SetInt("XP", 0);
    }
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(SceneManager::LoadScene("BaseScene"));
        Step(2);
        QUAV::AdBridge::Instant();
        // Gives the ad units time to load before the tests ask for them.
        StepSeconds(1.2f);
        ui_ = UIManager::TryGetInstance();
        gm_ = GameManager::TryGetInstance();
        ads_ = AdsManager::TryGetInstance();
        ASSERT_TRUE(ui_ && gm_ && ads_);
        // The sounds and the log are cleared last, so the tests count only what they cause
        // themselves.
        AudioSystem::Current().recorder()->Clear();
        log().Clear();
    }
    int Sounds(const std::string& clipPrefix) const {
        int n = 0;
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test; each match adds 1.
        for (auto& e : AudioSystem::Current().recorder()->Starts()) n += e.clip.rfind(clipPrefix, 0) == 0;
        return n;
    }
    // The format is the ad kind as the log spells it, such as "Inter" or "MRecs".
    int ShowCalls(const std::string& format) { return log().Count("[Pelmar3rdLib]==> AdBridge Call Show Ad " + format + "!"); }
    LevelUpPopup* OpenPopup() { return ui_->OpenUI_Immediately<LevelUpPopup>(); }
    GamePlayUI* Display() { return ui_->GetUI<GamePlayUI>(); }

    UIManager* ui_ = nullptr;
    GameManager* gm_ = nullptr;
    AdsManager* ads_ = nullptr;
};

TEST_F(TownPopupsTest, TheLevelUpPopupShowsXAndTheAmount) {
    LevelUpPopup* popup = OpenPopup();
    // 0 is still written out, and 1500 gets no thousands separator.
    for (auto [money, text] : std::vector<std::pair<int, std::string>>{{25, "X25"}, {0, "X0"}, {1500, "X1500"}}) {
        popup->SetMoneyText(money);
        EXPECT_EQ(UITestDriver::TextOf(popup->moneyText->gameObject()), text);
    }
}

// What one kind of build is expected to do, read one frame after the popup opens.
struct OpenCase {
    const char* name;
    bool creative;
    bool staysOpen;
    int popupSounds;
    int mrecShows;
};
class LevelUpPopupOpenTest : public TownPopupsTest, public testing::WithParamInterface<OpenCase> {};

TEST_P(LevelUpPopupOpenTest, TheCreativeBuildClosesAtOnceWithNoSoundAndNoMrec) {
    const OpenCase& c = GetParam();
    // Set before the popup opens, since the opening is where the build kind matters.
    gm_->isCreativeBuild = c.creative;
    OpenPopup();
    // Logged for both builds: the creative one does open the popup and then closes it again.
    EXPECT_TRUE(log().Contains("screen which is open: LevelUpPopup(Clone)"));
    Step();
    EXPECT_EQ(ui_->IsOpened<LevelUpPopup>(), c.staysOpen);
    EXPECT_EQ(Sounds("SFX_Popup"), c.popupSounds);
    EXPECT_EQ(ShowCalls("MRecs"), c.mrecShows);
}

INSTANTIATE_TEST_SUITE_P(Open, LevelUpPopupOpenTest,
                         testing::Values(OpenCase{"Creative", true, false, 0, 0}, OpenCase{"Store", false, true, 1, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TownPopupsTest, TheClaimHidesTheMrecAsksForAnInterstitialAndClosesTheLevelUpPopupLater) {
    ads_->canShowInterAds = true;
    LevelUpPopup* popup = OpenPopup();
    Step();
    // Forced on by hand, so the check after the click passes only if the claim itself turns it
    // off.
    ads_->bMrecShowing = true;
    popup->claimBtn->InvokeOnClick();
    EXPECT_FALSE(ads_->bMrecShowing) << "the MREC is hidden";
    EXPECT_EQ(ShowCalls("Inter"), 1);
    // The steps reach 0.28 s and then 0.32 s, on either side of the 0.3 s delay.
    StepSeconds(0.28f);
    EXPECT_TRUE(ui_->IsOpened<LevelUpPopup>());
    StepSeconds(0.04f);
    EXPECT_FALSE(ui_->IsOpened<LevelUpPopup>()) << "closed 0.3 s after the claim";
    EXPECT_TRUE(log().Contains("screen which is closing: LevelUpPopup(Clone)"));

    // Closed, the popup no longer hears its button; opened again, it hears it once.
    popup->claimBtn->InvokeOnClick();
    EXPECT_EQ(ShowCalls("Inter"), 1);
    OpenPopup();
    // One more request, not two: reopening must not leave the button with a second handler.
    popup->claimBtn->InvokeOnClick();
    EXPECT_EQ(ShowCalls("Inter"), 2);
}

TEST_F(TownPopupsTest, TheMissionLineFollowsTheStoredLevelThenEachLevelUpWhileEnabled) {
    GamePlayUI* display = Display();
    // Reads the label anew at each call, so every check sees the current text.
    auto line = [&] { return UITestDriver::TextOf(display->missionText->gameObject()); };
    EXPECT_EQ(line(), "Break everything along the curb") << "the stored level 4 at the scene start";
    LevelMissionText* mission = engine::FindObjectOfType<LevelMissionText>();
    ASSERT_TRUE(mission);
    // Only the event carries level 7; the stored level stays at 4, so the line must follow the
    // event.
    mission->OnLevelUp->RaiseEvent(7);
    EXPECT_EQ(line(), "Wreck the house in the square");
    mission->CheckTextMissionDuringGame(100);
    EXPECT_EQ(line(), "Wreck the house in the square") << "no mission for the level leaves the line";
    mission->SetEnabled(false);
    // Level 11 has a line of its own, as the last check shows, so an unchanged text here means the
    // event was not heard.
    mission->OnLevelUp->RaiseEvent(11);
    EXPECT_EQ(line(), "Wreck the house in the square") << "disabled, it does not listen";
    mission->SetEnabled(true);
    mission->OnLevelUp->RaiseEvent(11);
    EXPECT_EQ(line(), "Leave nothing standing in town");
}

// ---------------------------------------------------------------- the reward check

// A screen manager and the reward check, with plain templates of the two screens it waits for.
// A skin congratulation that only shows: this town has no ad SDK for its MREC.
class PlainSkinCongratulation : public SkinCongratulationPopup {
public:
    // Goes straight to UICanvas::Open and skips SkinCongratulationPopup::Open. Calling the direct
    // parent instead would bring back the ad request this scene cannot serve.
    void Open() override { UICanvas::Open(); }
};
// The base named here lets the tests ask for SkinCongratulationPopup and get this plain class.
ENGINE_REGISTER_TYPE(PlainSkinCongratulation, SkinCongratulationPopup, "PlainSkinCongratulation");
// A reward choice that only shows: its offers and MREC are the reward-choice tests' concern.
class PlainRewardChoice : public ChooseYourRewardPopup {
public:
    void Open() override { UICanvas::Open(); }
};
ENGINE_REGISTER_TYPE(PlainRewardChoice, ChooseYourRewardPopup, "PlainRewardChoice");

class RewardCheckTest : public testing_support::ContentFolderTest {
protected:
    void Prepare() override {
        // Writes one template file per screen, named after its type. The root starts inactive, so
        // a screen shows only once it is opened.
        for (const char* type : {"PlainRewardChoice", "PlainSkinCongratulation"})
            WriteContent(std::string("resources/UI/") + type + ".json",
                         std::string(R"({"object": {"name": ")") + type + R"(", "active": false, "components": [
                             {"type": "RectTransform"}, {"type": ")" + type + R"("}]}})");
    }
    void SetUp() override {
        ContentFolderTest::SetUp();
        // Levels 3 and 5 are the reward levels, which leaves 4 as the ordinary one for the tests.
        // "#ui" refers to an object by its id, so the UIManager puts the screens under itself.
        LoadSnippet(R"({"objects": [
          {"id": "ui", "name": "UIManager", "components": [{"type": "RectTransform"}, {"type": "Canvas"},
                                                           {"type": "UIManager", "CanvasParentTF": "#ui"}]},
          {"id": "rewards", "name": "LevelRewardShow", "components": [{"type": "LevelRewardShow", "rewardLevels": [3, 5]}]}]})");
        ui_ = UIManager::TryGetInstance();
        show_ = engine::FindObjectOfType<LevelRewardShow>();
        ASSERT_TRUE(ui_ && show_);
    }
    UIManager* ui_ = nullptr;
    LevelRewardShow* show_ = nullptr;
};

TEST_F(RewardCheckTest, ARewardLevelOpensTheRewardChoiceAndWaitsForItToClose) {
    // The call runs up to its first wait before it returns, so the choice is already open on the
    // next line.
    Task<void> check = show_->CheckShowPopup(5);
    EXPECT_TRUE(ui_->IsOpened<ChooseYourRewardPopup>());
    StepSeconds(1.f);
    EXPECT_FALSE(check.IsCompleted());
    ui_->CloseUI_Directly<ChooseYourRewardPopup>();
    // The waiting task notices the close only when a frame runs, so it needs this step to finish.
    Step();
    EXPECT_TRUE(check.IsCompletedSuccessfully());
}

TEST_F(RewardCheckTest, AnotherLevelPassesAtOnceUnlessTheRewardChoiceIsAlreadyOpen) {
    Task<void> passes = show_->CheckShowPopup(4);
    EXPECT_TRUE(passes.IsCompletedSuccessfully());
    // Asks whether the screen was loaded at all, which is stricter than asking whether it is open.
    EXPECT_FALSE(ui_->IsLoaded<ChooseYourRewardPopup>()) << "nothing opened";

    ui_->OpenUI_Immediately<ChooseYourRewardPopup>();
    // Level 4 earns no reward, yet the check still waits, because a choice that is already open
    // holds it whatever the level.
    Task<void> waits = show_->CheckShowPopup(4);
    StepSeconds(0.5f);
    EXPECT_FALSE(waits.IsCompleted());
    ui_->CloseUI_Directly<ChooseYourRewardPopup>();
    Step();
    EXPECT_TRUE(waits.IsCompletedSuccessfully());
}

TEST_F(RewardCheckTest, ASkinCongratulationOpenedByTheChoiceIsWaitedForToo) {
    Task<void> check = show_->CheckShowPopup(3);
    // Opened before the choice closes, so there is no moment with both screens closed in which the
    // check could finish.
    ui_->OpenUI_Immediately<SkinCongratulationPopup>();  // as taking an offer does
    ui_->CloseUI_Directly<ChooseYourRewardPopup>();
    // Half a second of frames gives the check many chances to finish too early on the closed
    // choice alone.
    StepSeconds(0.5f);
    EXPECT_FALSE(check.IsCompleted()) << "the congratulation is still open";
    ui_->CloseUI_Directly<SkinCongratulationPopup>();
    Step();
    EXPECT_TRUE(check.IsCompletedSuccessfully());
}

}  // namespace
