#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/storage/PrefsStore.h"
#include "engine/storage/SafeFile.h"
#include "support/EngineFixture.h"
#include "support/GameRun.h"

namespace fs = std::filesystem;

namespace {

fs::path Script() { return fs::path(CAT_TESTS_DIR) / "gameplay/playthrough/first_playthrough.json"; }

// From the splash scene on fresh data: the street's crates and vase take the cat to level 2
// (14 experience, 4 kept), the two benches to level 3 (exactly 20); each popup is claimed by
// its button; then the cat walks into the Halloween entrance, and in that world into its exit.
constexpr int kCoins = 1 + 100 + 150;  // the first-run grant of the default skin, then the coin table's rows for levels 2 and 3
constexpr int kXp = 0;

testing_support::GameRun Play(const fs::path& data, const std::string& length, const fs::path& script = Script()) {
    return testing_support::RunGame("--headless " + length + " --data-dir " + testing_support::Quote(data.string()) +
                                    " --input " + testing_support::Quote(script.string()));
}

// The value of `key` on the summary line, or empty.
std::string Field(const std::string& summary, const std::string& key) {
    const std::string k = " " + key + "=";
    const size_t at = summary.find(k);
    if (at == std::string::npos) return {};
    const size_t from = at + k.size();
    return summary.substr(from, summary.find(' ', from) - from);
}

std::vector<float> Numbers(const std::string& csv) {
    std::vector<float> out;
    size_t from = 0;
    while (from <= csv.size()) {
        size_t to = csv.find(',', from);
        if (to == std::string::npos) to = csv.size();
        out.push_back(std::stof(csv.substr(from, to - from)));
        from = to + 1;
    }
    return out;
}

TEST(FirstPlaythrough, RunsFromTheSplashToLevelThreeThroughTheHalloweenWorldAndBack) {
    testing_support::TempFolder folder;
    const fs::path data = folder.path() / "data";
    testing_support::GameRun r = Play(data, "--seconds 46");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    size_t at = 0;
    for (const char* line : {"screen which is open: LevelUpPopup(Clone)", "screen which is open: LevelUpPopup(Clone)",
                             "[Pelmar3rdLib]==> LogEvent halloween_log <==", "Levellllll Start: 3, WorldID: 1",
                             "[Pelmar3rdLib]==> LogEvent halloween_success <==", "Levellllll End: 3, WorldID: 1"}) {
        at = r.output.find(line, at);
        ASSERT_NE(at, std::string::npos) << "missing in order: " << line << "\n" << r.output;
        ++at;
    }
    const std::string s = r.Summary();
    EXPECT_EQ(s.rfind("summary: frames=", 0), 0u) << s;
    EXPECT_NE(s.find(" scene=BaseScene "), std::string::npos) << s;
    EXPECT_NE(s.find(" state=GamePlay level=3 "), std::string::npos) << s;
    EXPECT_EQ(Field(s, "xp"), std::to_string(kXp)) << s;
    EXPECT_EQ(Field(s, "coins"), std::to_string(kCoins)) << s;
    EXPECT_EQ(s.substr(s.size() - std::string(" mode=Normal").size()), " mode=Normal") << s;
    const std::vector<float> cat = Numbers(Field(s, "cat"));
    ASSERT_EQ(cat.size(), 3u);
    EXPECT_GT(cat[1], -1.f) << "back on the town's ground: " << s;

    int level = -1;
    {
        engine::PrefsStore store(data);
        level = store.GetInt("Level", -1);
    }
    EXPECT_EQ(level, 3);
    const std::string pose = engine::SafeFile::ReadAll((data / "checkpoint.json").string()).value_or("");
    ASSERT_FALSE(pose.empty());
    EXPECT_EQ(pose.find("-99"), std::string::npos) << "a town pose: " << pose;
}

TEST(FirstPlaythrough, ARunEndingInsideTheVisitIsInTheHalloweenWorldAtItsCheckpoint) {
    testing_support::TempFolder folder;
    testing_support::GameRun r = Play(folder.path() / "data", "--frames 2400");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string s = r.Summary();
    EXPECT_NE(s.find(" scene=Env_Halloween "), std::string::npos) << s;
    EXPECT_NE(s.find(" mode=Halloween"), std::string::npos) << s;
    const std::vector<float> cat = Numbers(Field(s, "cat"));
    ASSERT_EQ(cat.size(), 3u);
    // The Halloween checkpoint is (5, -999.9, 56); the cat stands on the ground just below it.
    EXPECT_NEAR(cat[0], 5.f, 0.05f) << s;
    EXPECT_NEAR(cat[1], -1000.f, 0.3f) << s;
    EXPECT_NEAR(cat[2], 56.f, 0.05f) << s;
}

TEST(FirstPlaythrough, TwoRunsPrintTheSameSummary) {
    testing_support::TempFolder a, b;
    testing_support::GameRun first = Play(a.path() / "data", "--seconds 46");
    testing_support::GameRun second = Play(b.path() / "data", "--seconds 46");
    ASSERT_EQ(first.exitCode, 0);
    ASSERT_EQ(second.exitCode, 0);
    EXPECT_FALSE(first.Summary().empty());
    EXPECT_EQ(first.Summary(), second.Summary());
}

// The long run's legs so far, from the splash on fresh data: the first playthrough's route to
// level 3 and the Halloween world, the market to level 4 (the reward choice declined, the
// landlady's introduction watched, the rating put off), the cross street's west arm to level 5
// (the cat pack closed, the wrecked market's scene watched, then back from the checkpoint it puts
// the cat at), the timed gift taken, on to level 6 with the cow's introduction watched, and to
// the arm's end for level 7, whose restaurants' scene leaves the cat at the north street's checkpoint;
// there the planter, then away from the landlady's chase into the park's east gate, where she
// gives up, and back to the scooter.
// Every popup is closed by its own control, so only the game's own screen is left.
constexpr int kLongRunCoins = 1 + 100 + 150 + 200 + 250 + 300 + 350;  // the first-run coin, then the coin table's rows 2 to 7
const char* kLongRunLength = "--seconds 266";

fs::path LongScript() { return Script().parent_path() / "town_to_level_10.json"; }

TEST(TownToLevelTen, TheLegsToLevelSevenAnswerEveryPopupAndWatchEverySceneButOne) {
    testing_support::TempFolder folder;
    const fs::path data = folder.path() / "data";
    const auto started = std::chrono::steady_clock::now();
    testing_support::GameRun r = Play(data, kLongRunLength, LongScript());
    const auto wall = std::chrono::steady_clock::now() - started;
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_LT(wall, std::chrono::seconds(90));
    size_t at = 0;
    std::vector<std::string> lines = {"Levellllll Start: 2, WorldID: 0", "Levellllll Start: 3, WorldID: 0",
                                      "[Pelmar3rdLib]==> LogEvent halloween_success <==", "Levellllll End: 3, WorldID: 1"};
    for (int level = 4; level <= 7; ++level) lines.push_back("Levellllll Start: " + std::to_string(level) + ", WorldID: 0");
    for (const std::string& line : lines) {
        at = r.output.find(line, at);
        ASSERT_NE(at, std::string::npos) << "missing in order: " << line << "\n" << r.output;
        ++at;
    }
    EXPECT_EQ(r.output.find("Scripted input: no UI object"), std::string::npos) << "every click finds its control";
    auto count = [&r](const std::string& what) {
        int n = 0;
        for (size_t i = r.output.find(what); i != std::string::npos; i = r.output.find(what, i + 1)) ++n;
        return n;
    };
    EXPECT_GT(count("Inter - inter-0 show! <=="), 0);
    EXPECT_EQ(count("Inter - inter-0 show! <=="), count("Inter close! <==")) << "each interstitial shown is closed";
    std::vector<std::string> skipped;
    for (size_t i = r.output.find("async Skip_Cut_Scene_"); i != std::string::npos; i = r.output.find("async Skip_Cut_Scene_", i + 1))
        skipped.push_back(r.output.substr(i + 6, r.output.find('\n', i) - i - 6));
    EXPECT_EQ(skipped, std::vector<std::string>{"Skip_Cut_Scene_Dog"}) << "only the guard dog's introduction is skipped";

    const std::string s = r.Summary() + " ";
    EXPECT_NE(s.find(" scene=BaseScene "), std::string::npos) << s;
    EXPECT_NE(s.find(" state=GamePlay level=7 "), std::string::npos) << s;
    EXPECT_EQ(Field(s, "coins"), std::to_string(kLongRunCoins)) << s;
    EXPECT_NE(s.find(" cats=10 "), std::string::npos) << s;
    EXPECT_NE(s.find(" cars=10 "), std::string::npos) << s;
    EXPECT_NE(s.find(" caught=0 "), std::string::npos) << s;
    EXPECT_NE(s.find(" hits=0 "), std::string::npos) << s;
    EXPECT_NE(s.find(" bots=3:0 "), std::string::npos) << "the landlady, the cow and the chef, none chasing: " << s;
    EXPECT_NE(s.find(" screens=GamePlayUI "), std::string::npos) << "every popup closed: " << s;
    EXPECT_NE(s.find(" catState=Idle "), std::string::npos) << s;
    EXPECT_NE(s.find(" cutscene=none "), std::string::npos) << s;
    EXPECT_NE(s.find(" mode=Normal "), std::string::npos) << s;

    int level = -1, witch = -1;
    {
        engine::PrefsStore store(data);
        level = store.GetInt("Level", -1);
        witch = store.GetInt("HalloweenCutScene_WitchShowed", -1);
    }
    EXPECT_EQ(level, 7);
    EXPECT_EQ(witch, 1);
}

TEST(TownToLevelTen, TwoRunsPrintTheSameSummary) {
    testing_support::TempFolder a, b;
    testing_support::GameRun first = Play(a.path() / "data", kLongRunLength, LongScript());
    testing_support::GameRun second = Play(b.path() / "data", kLongRunLength, LongScript());
    ASSERT_EQ(first.exitCode, 0);
    ASSERT_EQ(second.exitCode, 0);
    EXPECT_FALSE(first.Summary().empty());
    EXPECT_EQ(first.Summary(), second.Summary());
}

}  // namespace
