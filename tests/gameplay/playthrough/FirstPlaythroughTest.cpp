#include <chrono>
#include <cstdio>
#include <filesystem>
#include <future>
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

// The long run, from the splash on fresh data: the street to level 2 (the guard dog's introduction
// skipped), one loss to the guard dog, the crate yard west of the park broken before level 3 so its
// fall plays on that set-up, the Halloween world and back, the market and the cross street's west
// arm to level 7, the north street to level 10 (the cat on two feet from level 8), the crate yard
// behind the loop road broken before level 10, then the clown's trigger, a chest opened, and the
// marked crossing. Each chase but the guard dog's is escaped, each popup closed by its own control.
constexpr int kLongRunCoins = 1 + 100 + 150 + 200 + 250 + 300 + 350 + 400 + 450 + 500;  // the first-run coin, then the coin table's rows 2 to 10
constexpr int kLongRunXp = 12;  // level 9 starts 12 over, and its three north-street items give the 90 it needs
const char* kLongRunLength = "--seconds 472";

fs::path LongScript() { return Script().parent_path() / "town_to_level_10.json"; }

TEST(TownToLevelTen, TheLongPlaythroughReachesLevelTenAnsweringEveryPopupAndWatchingEverySceneButOne) {
    testing_support::TempFolder folder;
    const fs::path data = folder.path() / "data";
    const auto started = std::chrono::steady_clock::now();
    testing_support::GameRun r = Play(data, kLongRunLength, LongScript());
    const auto wall = std::chrono::steady_clock::now() - started;
    ASSERT_EQ(r.exitCode, 0) << r.output;
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
    EXPECT_LT(wall, std::chrono::seconds(90));
#else
    (void)wall;
#endif
    size_t at = 0;
    std::vector<std::string> lines = {"Levellllll Start: 2, WorldID: 0", "Levellllll Start: 3, WorldID: 0",
                                      "[Pelmar3rdLib]==> LogEvent halloween_success <==", "Levellllll End: 3, WorldID: 1"};
    for (int level = 4; level <= 10; ++level) lines.push_back("Levellllll Start: " + std::to_string(level) + ", WorldID: 0");
    for (const std::string& line : lines) {
        at = r.output.find(line, at);
        ASSERT_NE(at, std::string::npos) << "missing in order: " << line << "\n" << r.output;
        ++at;
    }
    EXPECT_EQ(r.output.find("Scripted input: no UI object"), std::string::npos) << "every click finds its control";
    EXPECT_GT(testing_support::CountOccurrences(r.output, "Inter - inter-0 show! <=="), 0);
    EXPECT_EQ(testing_support::CountOccurrences(r.output, "Inter - inter-0 show! <=="), testing_support::CountOccurrences(r.output, "Inter close! <==")) << "each interstitial shown is closed";
    EXPECT_EQ(testing_support::CountOccurrences(r.output, "Zone Destroyed"), 2) << "the two crate yards fall by their broken crates";
    std::vector<std::string> skipped;
    for (size_t i = r.output.find("async Skip_Cut_Scene_"); i != std::string::npos; i = r.output.find("async Skip_Cut_Scene_", i + 1))
        skipped.push_back(r.output.substr(i + 6, r.output.find('\n', i) - i - 6));
    EXPECT_EQ(skipped, std::vector<std::string>{"Skip_Cut_Scene_Dog"}) << "only the guard dog's introduction is skipped";

    const std::string s = r.Summary() + " ";
    EXPECT_NE(s.find(" scene=BaseScene "), std::string::npos) << s;
    EXPECT_NE(s.find(" state=GamePlay level=10 "), std::string::npos) << s;
    EXPECT_EQ(Field(s, "xp"), std::to_string(kLongRunXp)) << s;
    EXPECT_EQ(Field(s, "coins"), std::to_string(kLongRunCoins)) << s;
    EXPECT_NE(s.find(" cats=10 area=2 "), std::string::npos) << s;
    EXPECT_NE(s.find(" cars=10 "), std::string::npos) << s;
    EXPECT_NE(s.find(" caught=1 "), std::string::npos) << "the one loss, to the guard dog: " << s;
    EXPECT_NE(s.find(" hits=0 "), std::string::npos) << s;
    EXPECT_NE(s.find(" bots=5:0 "), std::string::npos) << "the landlady, the cow, the chef, the police dog and the clown, none chasing: " << s;
    EXPECT_NE(s.find(" zones=0:0:4 "), std::string::npos) << "both crate yards, the market and the house destroyed: " << s;
    EXPECT_NE(s.find(" screens=GamePlayUI "), std::string::npos) << "every popup closed: " << s;
    EXPECT_NE(s.find(" cutscene=none "), std::string::npos) << s;
    EXPECT_NE(s.find(" mode=Normal "), std::string::npos) << s;

    engine::PrefsStore store(data);
    EXPECT_EQ(store.GetInt("Level", -1), 10);
    EXPECT_EQ(store.GetInt("HalloweenCutScene_WitchShowed", -1), 1);
    for (const char* key : {"Bot_GuardDog", "Bot_Landlady", "Bot_Cow", "Bot_Chef", "Bot_DogPolice", "Done_CutScene_ClownSpawner",
                            "Zone_2_Destroyed", "Zone_3_Destroyed", "Zone_4_Destroyed", "House_Destroyed"})
        EXPECT_EQ(store.GetInt(key, -1), 1) << key;
    EXPECT_EQ(store.GetInt("ChestOpenedCount", -1), 1);
    const std::string pose = engine::SafeFile::ReadAll((data / "checkpoint.json").string()).value_or("");
    ASSERT_FALSE(pose.empty());
    EXPECT_EQ(pose.find("-99"), std::string::npos) << "a town pose: " << pose;
}

TEST(TownToLevelTen, TwoRunsPrintTheSameSummary) {
    testing_support::TempFolder a, b;
    // Side by side: under the sanitizers each run takes minutes.
    auto second = std::async(std::launch::async, [&b] { return Play(b.path() / "data", kLongRunLength, LongScript()); });
    testing_support::GameRun first = Play(a.path() / "data", kLongRunLength, LongScript());
    testing_support::GameRun other = second.get();
    ASSERT_EQ(first.exitCode, 0);
    ASSERT_EQ(other.exitCode, 0);
    EXPECT_FALSE(first.Summary().empty());
    EXPECT_EQ(first.Summary(), other.Summary());
}

}  // namespace
