// Headless runs of the game binary on a fresh data folder: the guide line, the counted hand and
// a long run's log.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/storage/PrefsStore.h"
#include "support/EngineFixture.h"
#include "support/GameRun.h"

namespace {

using testing_support::GameRun;
using testing_support::Quote;

GameRun RunOn(const std::filesystem::path& data, const std::string& extra) {
    return testing_support::RunGame("--headless --data-dir " + Quote(data.string()) + " " + extra);
}

int StoredInt(const std::filesystem::path& data, const std::string& key, int missing = -1) {
    engine::PrefsStore store(data);
    return store.GetInt(key, missing);
}

// The script walks the cat into the first crate's line volume under the loading screen, taps
// the attack button by its screen point once the town shows, then breaks the crate with the
// keyboard. Each step is its own run of the script, cut where the step has ended.
TEST(GuideLineGameRun, WalkInTapTheAttackButtonBreakTheCrateThenTheLineNeverReturns) {
    const std::string script =
        "--input " + Quote((std::filesystem::path(CAT_TESTS_DIR) / "gameplay/tutorial/guide_line_run.json").string());
    const struct {
        const char* step;
        int frames;
        const char* hints;
        int stored;  // "Tutorial_Line_1", -1 when missing
    } steps[] = {
        {"in the line's volume", 450, "line,attack,hand", -1},
        {"the attack button tapped", 510, "line,hand", -1},
        {"the crate broken", 1200, "hand", 1},
    };
    testing_support::TempFolder last;
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        testing_support::TempFolder folder;
        const auto data = folder.path() / "data";
        GameRun r = RunOn(data, "--frames " + std::to_string(s.frames) + " " + script);
        ASSERT_EQ(r.exitCode, 0) << r.output;
        EXPECT_EQ(r.Field("hints"), s.hints) << r.Summary();
        EXPECT_EQ(StoredInt(data, "Tutorial_Line_1"), s.stored);
        if (s.stored == 1) std::filesystem::copy(data, last.path() / "data", std::filesystem::copy_options::recursive);
    }
    GameRun again = RunOn(last.path() / "data", "--frames 120");
    ASSERT_EQ(again.exitCode, 0) << again.output;
    EXPECT_EQ(again.Field("hints").find("line"), std::string::npos) << "no line on the second run: " << again.Summary();
    EXPECT_EQ(StoredInt(last.path() / "data", "Tutorial_Line_1"), 1);
}

// Every start shows the drag hint's hand once and counts it; the seventh start hides it.
TEST(HandTutorialGameRun, TheCountGrowsByOnePerStartAndTheHandHidesAtTheSeventh) {
    testing_support::TempFolder folder;
    const auto data = folder.path() / "data";
    for (int start = 1; start <= 7; ++start) {
        SCOPED_TRACE(start);
        GameRun r = RunOn(data, "--frames 60");
        ASSERT_EQ(r.exitCode, 0) << r.output;
        EXPECT_EQ(StoredInt(data, "HandTutorialEnableCallCount"), start);
        const bool shown = r.Field("hints").find("hand") != std::string::npos;
        EXPECT_EQ(shown, start <= 6) << r.Summary();
    }
}

// A minute of the town: the effect pool is ready before anyone asks, the birds have their path.
TEST(WorldToolsGameRun, AMinuteOfTheTownLogsNoPoolOrPathError) {
    testing_support::TempFolder folder;
    GameRun r = RunOn(folder.path() / "data", "--seconds 60");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.Field("scene"), "BaseScene") << r.Summary();
    for (const char* line : {"VFXPooler not init yet", "not exist in dictionary", "No prefab for VFX: ",
                             "This component need path creator for follow!", "MovingFollowPath on ", "ShadowController on "})
        EXPECT_EQ(testing_support::CountOccurrences(r.output, line), 0) << line;
}

}  // namespace
