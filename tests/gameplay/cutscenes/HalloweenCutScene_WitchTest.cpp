/*
 * Enters the Halloween world through the town's gate and checks when its witch intro plays, how it
 * ends and which displays are shown around it. Enter does the setup that SetUp would normally do,
 * so a test can first choose whether the intro counts as already seen. WaitForTheLoadingBar then
 * steps just past the end of the bar, where the first and later visits part ways. Listeners added
 * in Enter record the global end event and the timeline's stops for the tests to compare.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/PrefsStore.h"
#include "engine/timeline/PlayableDirector.h"
#include "engine/ui/UITestDriver.h"
#include "foundation/hub/GM.h"
#include "foundation/hub/GM_Action.h"
#include "foundation/ui/UIManager.h"
#include "gameplay/cutscenes/HalloweenCutScene_Witch.h"
#include "gameplay/level/HalloweenTrggier.h"
#include "gameplay/level/LevelManager.h"
#include "screens/display/GamePlayUI.h"
#include "screens/halloween/UI_Halloween_Gameplay.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// The Halloween world entered from the town's gate: the loading bar runs 2 s, then the intro
// plays on the first visit only.
class HalloweenCutScene_WitchTest : public testing_support::EngineTest {
protected:
    // Writes the intro's key into the test's own data folder, so the game starts as if the intro
    // had been shown. On a first visit nothing is written.
    void PrepareData(const std::filesystem::path& folder) override {
        if (shownBefore_) PrefsStore(folder).SetInt(HalloweenCutScene_Witch::kShowedKey, 1);
    }
    // Call once per test, after setting shownBefore_, because the base setup that prepares the
    // data runs here.
    void Enter() {
        EngineTest::SetUp();
        ASSERT_TRUE(SceneManager::LoadScene("BaseScene"));
        Step(3);
        GM_Action* action = GM::TryGetInstance()->action.Get();
        // Raised last: the displays are back by then.
        action->OnCutsceneEnd.Add([this] {
            // The recorded text depends on whether both displays are shown at that moment, so
            // comparing events_ checks the order of the ending as well as the event itself.
            events_.push_back(DisplayShown() && HalloweenDisplayShown() ? "OnCutsceneEnd" : "OnCutsceneEnd before the displays");
        });
        auto* gate = FindObjectOfType<HalloweenTrggier>();
        ASSERT_TRUE(gate);
        gate->OpenHalloween();
        Step(2);
        // Inactive objects are included because the witch is already hidden by this time.
        witch_ = FindObjectOfType<HalloweenCutScene_Witch>(true);
        ASSERT_TRUE(witch_);
        ASSERT_TRUE(witch_->timeline);
        witch_->timeline->stopped.Add([this](PlayableDirector*) { ++stops_; });
    }
    // Left empty so that the engine does not start before the test body has set its options.
    void SetUp() override {}

    // A display that does not exist yet counts as not shown, the same as one that is inactive.
    bool DisplayShown() const {
        GamePlayUI* display = UIManager::Instant()->GetUI<GamePlayUI>();
        return display && display->gameObject()->activeSelf();
    }
    bool HalloweenDisplayShown() const {
        auto* d = FindObjectOfType<UI_Halloween_Gameplay>(true);
        return d && d->gameObject()->activeSelf();
    }
    bool WitchShown() const { return witch_->gameObject()->activeSelf(); }
    // Steps to just after the loading bar's end (it started at the gate).
    void WaitForTheLoadingBar() {
        // The waits add up to 2.05 s, on either side of the 2 s bar. The success event must be
        // absent after the first and present after the second.
        StepSeconds(1.9f);
        ASSERT_FALSE(log().Contains("[Pelmar3rdLib]==> LogEvent halloween_success <=="));
        StepSeconds(0.15f);
        ASSERT_TRUE(log().Contains("[Pelmar3rdLib]==> LogEvent halloween_success <=="));
    }

    bool shownBefore_ = false;
    HalloweenCutScene_Witch* witch_ = nullptr;
    std::vector<std::string> events_;
    // Counts the timeline's stopped event, which the tests expect both when it runs out and when
    // it is skipped.
    int stops_ = 0;
};

TEST_F(HalloweenCutScene_WitchTest, AFirstVisitPlaysTheIntroWithTheDisplayHiddenThenOpensTheHalloweenDisplay) {
    Enter();
    EXPECT_FALSE(WitchShown()) << "hidden at its scene start";
    EXPECT_EQ(stops_, 0) << "hiding a playing timeline raises no stop";
    EXPECT_TRUE(events_.empty());
    WaitForTheLoadingBar();
    EXPECT_TRUE(WitchShown());
    EXPECT_EQ(witch_->timeline->state(), PlayState::Playing);
    EXPECT_FALSE(DisplayShown());
    // The key is already set while the intro is still playing, so a visit broken off halfway also
    // counts as seen.
    EXPECT_EQ(Prefs::GetInt(HalloweenCutScene_Witch::kShowedKey), 1) << "stored before it plays";
    EXPECT_FALSE(HalloweenDisplayShown());
    const double duration = witch_->timeline->duration();
    // The intro has been running for a moment since the bar ended. With a 4 s timeline this wait
    // stops short of the end at roughly 3.85 s, and the next one carries it to about 4.15 s.
    StepSeconds(static_cast<float>(duration) - 0.2f);
    EXPECT_TRUE(events_.empty());
    // Ensures that the OpenUI line found below was logged by the ending and not while entering the
    // world.
    log().Clear();
    StepSeconds(0.3f);
    EXPECT_EQ(stops_, 1);
    EXPECT_EQ(events_, (std::vector<std::string>{"OnCutsceneEnd"}));
    EXPECT_FALSE(WitchShown());
    EXPECT_TRUE(HalloweenDisplayShown());
    EXPECT_TRUE(DisplayShown());
    EXPECT_TRUE(log().Contains("GM_UI -> OpenUI"));
}

TEST_F(HalloweenCutScene_WitchTest, ItsSkipButtonSendsItsEventAndEndsTheIntroAtOnce) {
    Enter();
    WaitForTheLoadingBar();
    StepSeconds(1.f);
    GameObject* button = UITestDriver(eng()).Find("Halloween/HalloweenCutScene_Witch/SkipCanvas/SkipButton");
    ASSERT_TRUE(button);
    UITestDriver(eng()).Click(button);
    // Nothing is stepped after the click, so the event, the stop and the return of both displays
    // must all happen within it.
    EXPECT_TRUE(log().Contains("[Pelmar3rdLib]==> LogEvent Skip_Cut_Scene_Witch <=="));
    EXPECT_EQ(stops_, 1);
    EXPECT_EQ(events_, (std::vector<std::string>{"OnCutsceneEnd"}));
    EXPECT_FALSE(WitchShown());
    EXPECT_TRUE(DisplayShown());
    EXPECT_TRUE(HalloweenDisplayShown());
}

TEST_F(HalloweenCutScene_WitchTest, ALaterVisitPlaysNothingAndShowsTheDisplayAtOnce) {
    // Must come before Enter, which is when the stored key is written.
    shownBefore_ = true;
    Enter();
    WaitForTheLoadingBar();
    // Raised first on this path, then the displays open.
    EXPECT_EQ(events_, (std::vector<std::string>{"OnCutsceneEnd before the displays"}));
    EXPECT_FALSE(WitchShown());
    // The timeline was paused when the witch was hidden and is never resumed on this path, which
    // is why no stop is counted either.
    EXPECT_EQ(witch_->timeline->state(), PlayState::Paused);
    EXPECT_TRUE(DisplayShown());
    EXPECT_TRUE(HalloweenDisplayShown());
    // Time enough for a late start or a second end event to show itself.
    StepSeconds(5.f);
    EXPECT_EQ(events_.size(), 1u);
    EXPECT_EQ(stops_, 0);
}

TEST_F(HalloweenCutScene_WitchTest, LeavingTheWorldClosesTheHalloweenDisplaySoTheNextLoadingBarShows) {
    shownBefore_ = true;
    Enter();
    WaitForTheLoadingBar();
    ASSERT_TRUE(HalloweenDisplayShown());
    auto* levels = LevelManager::TryGetInstance();
    // The returned task is left to run by itself. The display must close in its first part, as it
    // is checked before any step.
    levels->TurnOnBaseScreenFrom("Env_Halloween").Forget();
    EXPECT_FALSE(HalloweenDisplayShown()) << "closed by the return to the Normal mode";
    StepSeconds(3.f);
    // The first visit logged the same success event, which would otherwise satisfy the check
    // below.
    log().Clear();
    FindObjectOfType<HalloweenTrggier>()->OpenHalloween();
    EXPECT_TRUE(GameObject::Find("UI_Halloween_Loading")) << "the second visit's loading bar shows";
    StepSeconds(2.2f);
    EXPECT_TRUE(log().Contains("[Pelmar3rdLib]==> LogEvent halloween_success <=="));
    EXPECT_TRUE(HalloweenDisplayShown());
}

}  // namespace
