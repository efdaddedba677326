// The selector's rewarded charge played from a scripted input file, in the game binary and in
// process. A town started alone has no ad SDK until the first show asks for it, so the file's
// first click starts it (and finds nothing loaded); its second click, 3.5 s later, finds the
// simulated rewarded unit loaded under the run's seed 1.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/Find.h"
#include "engine/input/ScriptedInput.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/PrefsStore.h"
#include "engine/ui/UITestDriver.h"
#include "gameplay/skills/SkillSelectedUI.h"
#include "sdk/bridge/AdBridge.h"
#include "support/EngineFixture.h"
#include "support/GameRun.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

fs::path Script(const std::string& name) { return fs::path(CAT_TESTS_DIR) / "gameplay/skills" / name; }

// What the run left in its data folder. The -1 values stand until the store has been read.
struct Stored {
    int grenade = -1;
    int selected = -1;
};

// Plays a script in the game binary for 20 s with a fixed seed, then reads the results from the
// data folder. The caller owns the folder, and the exit code and output come back through r for
// its checks.
Stored RunScript(const testing_support::TempFolder& folder, const std::string& script, testing_support::GameRun& r) {
    const fs::path data = folder.path() / "data";
    r = testing_support::RunGame("--headless --scene BaseScene --seed 1 --seconds 20 --data-dir " +
                                 testing_support::Quote(data.string()) + " --input " +
                                 testing_support::Quote(Script(script).string()));
    // Opened only after the run has returned, so it reads what the game saved. A missing charge
    // count reads as 0 and a missing selection as -1.
    PrefsStore store(data);
    return {store.GetInt("SkillAmount_Grenade", 0), store.GetInt("Current_Skill", -1)};
}

TEST(SkillAdRun, AWatchedAdGrantsGrenadeThroughTheCongratulationAndTheNextPagesAreStored) {
    testing_support::TempFolder folder;
    testing_support::GameRun r;
    Stored s = RunScript(folder, "skill_ad.json", r);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("screen which is open: CongratulationPopup(Clone)"), std::string::npos) << r.output;
    // A scripted click that finds no target is only logged, so this shows that none of the clicks
    // went astray.
    EXPECT_EQ(testing_support::CountOccurrences(r.output, "Scripted input: no UI object"), 0) << r.output;
    EXPECT_EQ(s.grenade, 1);
    // The selector starts on option 0, so a stored 2 comes from the page clicks after the reward.
    EXPECT_EQ(s.selected, 2);
}

TEST(SkillAdRun, AClickBeforeTheUnitHasLoadedGrantsNothing) {
    testing_support::TempFolder folder;
    testing_support::GameRun r;
    Stored s = RunScript(folder, "skill_ad_early.json", r);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // The message proves that the click reached the ad request; without it, the zero charges below
    // could also mean that nothing was clicked.
    EXPECT_NE(r.output.find("[Pelmar3rdLib]==> Ad Reward_Base not loaded yet !"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("CongratulationPopup"), std::string::npos) << r.output;
    EXPECT_EQ(s.grenade, 0);
}

class SkillAdInProcessTest : public testing_support::EngineTest {
protected:
    // The script is loaded before the scene so that its clicks are ready from the first frame. One
    // frame is then stepped before the selector is looked up.
    void Play(const std::string& script) {
        std::string error;
        ASSERT_TRUE(eng().Module<ScriptedInput>().LoadFile(Script(script), error)) << error;
        ASSERT_TRUE(SceneManager::LoadScene("BaseScene"));
        Step();
        selector_ = FindObjectOfType<SkillSelectedUI>();
        ASSERT_NE(selector_, nullptr);
    }
    // Reads the label the player sees and not the stored amount; the label is empty while there is
    // no charge.
    std::string Count() const { return UITestDriver::TextOf(selector_->amountText->gameObject()); }
    bool AdButtonShown() const { return UITestDriver::IsActive(selector_->skillBtnAds->gameObject()); }
    SkillSelectedUI* selector_ = nullptr;
};

TEST_F(SkillAdInProcessTest, TheScriptedRewardShowsTheChargeTwoAndAHalfSecondsAfterGetIt) {
    Play("skill_ad.json");
    EXPECT_EQ(selector_->selectedOption, 0);
    EXPECT_EQ(selector_->skillData->GetSkillDetail(0)->skillType, SkillType::Grenade);
    EXPECT_TRUE(AdButtonShown());
    EXPECT_EQ(Count(), "");
    // The click at 5.5 s plus the 2.5 s wait puts the charge at 8.0 s. The label is read at about
    // 7.9 s, still empty, and again at about 8.2 s.
    StepSeconds(7.9f);  // the get-it click is at 5.5 s
    EXPECT_EQ(Count(), "") << "still waiting on the grant effect";
    StepSeconds(0.3f);
    EXPECT_EQ(Count(), "x 1");
    EXPECT_TRUE(selector_->skillImage->enabled()) << "the skill button shows";
    EXPECT_FALSE(AdButtonShown());
    // Leaves time for the script's page clicks, which move the selection from 0 to 2.
    StepSeconds(2.f);
    EXPECT_EQ(selector_->selectedOption, 2);
}

TEST_F(SkillAdInProcessTest, AnEarlyClickShowsTheNoAdNotice) {
    Play("skill_ad_early.json");
    // Long enough for the early click to have been played, while its notice is still on screen.
    StepSeconds(0.6f);
    QUAV::AdBridge* bridge = QUAV::AdBridge::TryGetInstance();
    ASSERT_NE(bridge, nullptr) << "the click started the ad SDK";
    EXPECT_TRUE(UITestDriver::IsActive(bridge->noAdText()));
    // Waits on to show that the refused click is not made good later: the amount stays 0 and the
    // ad button stays.
    StepSeconds(3.f);
    EXPECT_EQ(selector_->skillData->GetCurrentSkillAmount(0), 0);
    EXPECT_TRUE(AdButtonShown());
}

}  // namespace
