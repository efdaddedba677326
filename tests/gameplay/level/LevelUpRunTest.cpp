/*
 * Plays one whole level-up from scripted input, once inside the test and once as a headless run of
 * the game. Both begin at level 1 with 9 experience, one short of the 10 that level 1 asks for, so
 * a single kill is enough. The first test samples the state after every frame and derives
 * durations from the moments at which popup, click and level-up cat come and go. The second sees
 * only output and stored prefs, so it checks the order of log lines and the final coins.
 */
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Find.h"
#include "engine/core/Time.h"
#include "engine/input/ScriptedInput.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/PrefsStore.h"
#include "engine/ui/UITestDriver.h"
#include "foundation/ui/UIManager.h"
#include "gameplay/character/LevelUpSkin.h"
#include "gameplay/level/LevelManager.h"
#include "screens/level/LevelUpPopup.h"
#include "support/EngineFixture.h"
#include "support/GameRun.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

fs::path Script() { return fs::path(CAT_TESTS_DIR) / "gameplay/level/level_up.json"; }

// Writes straight to the prefs folder, so it has to run before the game opens that folder; the
// store is gone when the function returns.
void SeedLevel1WithNineXp(const fs::path& folder) {
    PrefsStore store(folder);
    store.SetInt("Level", 1);
    store.SetInt("XP", 9);
    store.SetInt("Money", 100);
}

constexpr int kLevel2Coins = 100;  // the coin table's second row
constexpr int kFirstRunGrant = 1;  // the default skin, priced -1, granted at the first town start

// The scripted level-up in the shipped town: the cat breaks a level-1 crate, which takes it
// from 9 experience to level 2, and the script clicks the popup's claim button by its path.
class LevelUpRunTest : public testing_support::EngineTest {
protected:
    void PrepareData(const fs::path& folder) override { SeedLevel1WithNineXp(folder); }
};

TEST_F(LevelUpRunTest, TheScriptedKillShowsTheCoinsClaimsAndPlaysTheVisualLevelUp) {
    std::string error;
    // Loaded ahead of the scene, so the script's input is ready from the town's first frame.
    ASSERT_TRUE(eng().Module<ScriptedInput>().LoadFile(Script(), error)) << error;
    ASSERT_TRUE(SceneManager::LoadScene("BaseScene"));
    Step();
    LevelManager* levels = LevelManager::TryGetInstance();
    ASSERT_TRUE(levels);
    std::vector<std::string> raised;
    levels->SetUpNewLevel->OnEventRaised.Add([&](int l) { raised.push_back("SetUpNewLevel " + std::to_string(l)); });
    levels->RelatedPopups->OnEventRaised.Add([&](int l) { raised.push_back("RelatedPopups " + std::to_string(l)); });

    UIManager* ui = UIManager::TryGetInstance();
    std::string shownText;
    // A value of -1 means the moment has not come yet, which the checks after the loop use to tell
    // which step failed.
    float openedAt = -1.f, clickedAt = -1.f, closedAt = -1.f, catOutAt = -1.f, catBackAt = -1.f;
    for (int frame = 0; frame < 20 * 60; ++frame) {
        Step();
        const float now = Time::time();
        const bool open = ui->IsOpened<LevelUpPopup>();
        // Taken only on the first open frame, so the text is read and the click listener added
        // once.
        if (open && openedAt < 0.f) {
            openedAt = now;
            LevelUpPopup* popup = ui->GetUI<LevelUpPopup>();
            shownText = UITestDriver::TextOf(popup->moneyText->gameObject());
            popup->claimBtn->onClick.AddListener([&] { clickedAt = Time::time(); });
        }
        if (!open && openedAt >= 0.f && closedAt < 0.f) closedAt = now;
        const size_t cats = FindObjectsOfType<LevelUpSkin>().size();
        if (cats == 1 && catOutAt < 0.f) catOutAt = now;
        // Zero cats counts as the return only after one has been seen, since there is none before
        // the level-up either.
        if (cats == 0 && catOutAt >= 0.f && catBackAt < 0.f) catBackAt = now;
    }
    ASSERT_GE(openedAt, 0.f) << "the kill raised the level";
    EXPECT_EQ(shownText, "X" + std::to_string(kLevel2Coins));
    ASSERT_GE(clickedAt, openedAt) << "the script's click reached the claim button";
    const float frame = 1.f / 60.f;
    // The moments are sampled once a frame, so a duration may be off by about one frame; 1.5
    // frames leaves room for rounding.
    EXPECT_NEAR(closedAt - clickedAt, 0.3f, 1.5f * frame);
    bool levelUpSound = false;
    // Searching backwards from position 0 is a prefix test, so any clip whose name starts this way
    // counts.
    for (auto& e : AudioSystem::Current().recorder()->Starts()) levelUpSound |= e.clip.rfind("SFX_LevelUp", 0) == 0;
    EXPECT_TRUE(levelUpSound);
    ASSERT_GE(catOutAt, closedAt) << "a LevelUp_Cat was spawned after the popup";
    EXPECT_NEAR(catBackAt - catOutAt, 3.f, 1.5f * frame) << "and given back 3 s later";
    EXPECT_EQ(raised, (std::vector<std::string>{"SetUpNewLevel 2", "RelatedPopups 2"}));
}

TEST(LevelUpRun, AHeadlessRunLevelsUpClaimsAndStoresTheCoins) {
    testing_support::TempFolder folder;
    const fs::path data = folder.path() / "data";
    SeedLevel1WithNineXp(data);
    testing_support::GameRun r = testing_support::RunGame(
        "--headless --scene BaseScene --seconds 20 --data-dir " + testing_support::Quote(data.string()) + " --input " +
        testing_support::Quote(Script().string()));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    size_t at = 0;
    for (const char* line : {"Levellllll End: 1, WorldID: 0", "Levellllll Start: 2, WorldID: 0",
                             "screen which is open: LevelUpPopup(Clone)", "screen which is closing: LevelUpPopup(Clone)",
                             "GameState.GamePlay"}) {
        // Each search goes on from the previous match, so the lines must appear in this order.
        at = r.output.find(line, at);
        ASSERT_NE(at, std::string::npos) << "missing in order: " << line << "\n" << r.output;
    }
    int level = -1, money = -1;
    {
        PrefsStore store(data);
        level = store.GetInt("Level", -1);
        money = store.GetInt("Money", -1);
    }
    EXPECT_EQ(level, 2);
    // 100 seeded + 1 from the default skin's grant + 100 for level 2 = 201 coins.
    EXPECT_EQ(money, 100 + kFirstRunGrant + kLevel2Coins);
    const std::string s = r.Summary();
    EXPECT_NE(s.find(" state=GamePlay level=2 "), std::string::npos) << s;
    EXPECT_NE(s.find(" coins=" + std::to_string(100 + kFirstRunGrant + kLevel2Coins) + " "), std::string::npos) << s;
}

}  // namespace
