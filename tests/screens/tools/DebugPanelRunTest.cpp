/*
 * Plays one recorded script against the real game binary twice, with and without the development
 * option, and compares the outcomes. The development run must log the level changes and popups in
 * order, save level 5 and end with the cat near the teleport target; the ordinary run must go
 * through the same script and stay at level 1 near the start. Both are judged from the log, the
 * summary fields and the saved level.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "engine/storage/PrefsStore.h"
#include "support/EngineFixture.h"
#include "support/GameRun.h"

namespace fs = std::filesystem;
using testing_support::GameRun;

namespace {

// From fresh data: the script opens the debug panel, raises the level by its button and
// claims the level-up popup, types 5 into the level entry and, past the second area's
// introduction, claims again, then teleports the cat to (10, 0, 20).
struct PanelRun {
    GameRun run;
    int level = -1;
};

// Each call makes its own folder, so the two runs share no saves. The level is read here, while
// that folder is still in scope.
PanelRun Play(bool development) {
    testing_support::TempFolder folder;
    const fs::path data = folder.path() / "data";
    const fs::path tests(CAT_TESTS_DIR);
    PanelRun r;
    r.run = testing_support::RunGame(
        "--headless --frames 1700" + std::string(development ? " --development" : "") + " --data-dir " +
        testing_support::Quote(data.string()) + " --input " +
        testing_support::Quote((tests / "screens/tools/debug_panel.json").string()) + " --remote-config " +
        testing_support::Quote((tests / "screens/data/remote-quiet.json").string()));
    r.level = engine::PrefsStore(data).GetInt("Level", -1);
    return r;
}

// Skips index commas and parses the number that follows; stof stops at the next comma. For
// "10,0,20" and index 2 the start moves from 0 to 3 to 5, which gives 20. The text must hold at
// least index commas.
float Coordinate(const std::string& csv, int index) {
    size_t from = 0;
    for (int i = 0; i < index; ++i) from = csv.find(',', from) + 1;
    return std::stof(csv.substr(from));
}

TEST(DebugPanelRun, ADevelopmentRunSetsTheLevelByThePanelAndTeleportsTheCat) {
    PanelRun dev = Play(true);
    ASSERT_EQ(dev.run.exitCode, 0) << dev.run.output;
    const std::string& out = dev.run.output;
    size_t at = 0;
    for (const char* line : {"Levellllll Start: 2, WorldID: 0", "screen which is open: LevelUpPopup(Clone)",
                             "screen which is closing: LevelUpPopup(Clone)", "Levellllll Start: 5, WorldID: 0",
                             "screen which is open: LevelUpPopup(Clone)", "screen which is closing: LevelUpPopup(Clone)"}) {
        at = out.find(line, at);
        ASSERT_NE(at, std::string::npos) << "missing in order: " << line << "\n" << out;
        // Moves past the line just found, so the popup lines that appear twice in the list need a
        // second occurrence, after the change to level 5.
        ++at;
    }
    EXPECT_EQ(dev.level, 5);
    EXPECT_EQ(dev.run.Field("level"), "5") << dev.run.Summary();
    EXPECT_EQ(dev.run.Field("state"), "GamePlay") << "both popups claimed: " << dev.run.Summary();
    const std::string cat = dev.run.Field("cat");
    // Fatal, because stof throws on an empty string.
    ASSERT_FALSE(cat.empty()) << dev.run.Summary();
    EXPECT_LT(std::fabs(Coordinate(cat, 0) - 10.f), 0.5f) << dev.run.Summary();
    EXPECT_LT(std::fabs(Coordinate(cat, 2) - 20.f), 0.5f) << dev.run.Summary();

    // The same script in an ordinary run finds no panel to press.
    PanelRun plain = Play(false);
    ASSERT_EQ(plain.run.exitCode, 0) << plain.run.output;
    EXPECT_EQ(plain.run.Field("level"), "1") << plain.run.Summary();
    EXPECT_EQ(plain.run.output.find("screen which is open: LevelUpPopup(Clone)"), std::string::npos);
    // The script still tries to use the panel; the game reports the field as not shown and, as the
    // exit code above confirms, carries on to a normal end.
    EXPECT_TRUE(plain.run.output.find("Scripted input: the input field at 'PopupCanvas/CanvasCheatUI/Popup/Panel/LevelField' is not shown") !=
                std::string::npos);
    // A teleport would have put the cat near z 20; a negative z shows that none took place.
    EXPECT_LT(Coordinate(plain.run.Field("cat"), 2), 0.f) << "still by the start: " << plain.run.Summary();
}

}  // namespace
