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

testing_support::GameRun Play(const fs::path& data, const std::string& length) {
    return testing_support::RunGame("--headless " + length + " --data-dir " + testing_support::Quote(data.string()) +
                                    " --input " + testing_support::Quote(Script().string()));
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

}  // namespace
