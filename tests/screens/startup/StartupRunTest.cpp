/*
 * Starts the game binary as a separate process and judges each run from outside, by its exit code,
 * its captured output, its summary line and the preferences it leaves behind. Runs within one test
 * share data_, so a second Run acts as a later launch of the same install.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/storage/PrefsStore.h"
#include "support/EngineFixture.h"
#include "support/GameRun.h"

namespace fs = std::filesystem;
using testing_support::GameRun;
using testing_support::Quote;

namespace {

constexpr const char* kLoadingDone = "[Pelmar3rdLib]==>Loading Done!<==";
constexpr const char* kAoaRequest = "[Pelmar3rdLib]==> AdBridge Call Show Ad Aoa!";

// The game from its splash scene, headless, on the data folder of the test.
class StartupRun : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(testing_support::GameBinary())) GTEST_SKIP() << "no game binary beside the tests";
    }
    // `extra` is appended as it is, right after the quoted folder, so it must begin with its own
    // space.
    GameRun Run(double seconds, int memoryMb = 4096, const std::string& extra = "") {
        return testing_support::RunGame("--headless --log-level info --memory-mb " + std::to_string(memoryMb) +
                                        " --seconds " + std::to_string(seconds) + " --data-dir " +
                                        Quote(data_.path().string()) + extra);
    }
    // Opens a store on the folder at each call, after the run has ended, and asks only whether the
    // key is there, not what it holds.
    bool Stored(const std::string& key) {
        engine::PrefsStore store(data_.path());
        return store.HasKey(key);
    }
    testing_support::TempFolder data_;
    testing_support::TempFolder scratch_;
};

TEST_F(StartupRun, AFirstLaunchLoadsTheTownAndMarksTheLaunch) {
    GameRun r = Run(8);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("[Pelmar3rdLib]==> LogEvent open_app <=="), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("Levellllll Start: 1, WorldID: 0"), std::string::npos);
    EXPECT_NE(r.output.find(kLoadingDone), std::string::npos);
    EXPECT_EQ(r.output.find(kAoaRequest), std::string::npos) << "no app-open ad on the first launch";
    EXPECT_NE(r.Summary().find(" scene=BaseScene"), std::string::npos) << r.Summary();
    EXPECT_NE(r.Summary().find(" quality=2"), std::string::npos) << r.Summary();
    EXPECT_TRUE(Stored("CanShowAOA"));

    GameRun second = Run(8);
    ASSERT_EQ(second.exitCode, 0) << second.output;
    const size_t done = second.output.find(kLoadingDone);
    ASSERT_NE(done, std::string::npos) << second.output;
    // The search starts at `done`, so a request logged before the end of loading would not satisfy
    // it.
    EXPECT_NE(second.output.find(kAoaRequest, done), std::string::npos) << second.output;
    EXPECT_EQ(second.output.find("Levellllll Start"), std::string::npos);
}

TEST_F(StartupRun, ALowMemoryDeviceLoadsForThirtySecondsWithNoAppOpenAd) {
    // Without this run the loop's first pass would be a first launch, which has no app-open ad at
    // 4096 MB either.
    ASSERT_EQ(Run(1).exitCode, 0);  // the first launch
    for (double seconds : {29.0, 32.0}) {
        GameRun r = Run(seconds, 1536);
        ASSERT_EQ(r.exitCode, 0) << r.output;
        // The load takes 30 seconds here, so the done line must be missing at 29 and present at
        // 32.
        EXPECT_EQ(r.output.find(kLoadingDone) != std::string::npos, seconds > 30) << seconds;
        EXPECT_NE(r.Summary().find(" quality=0"), std::string::npos) << r.Summary();
        EXPECT_EQ(r.output.find(kAoaRequest), std::string::npos) << seconds;
    }
}

TEST_F(StartupRun, InterstitialsAreArmedAfterTheRemoteDelay) {
    nlohmann::json table = nlohmann::json::parse(std::ifstream(fs::path(CAT_CONTENT_DIR) / "remote_config.json"));
    table["delay_first_inters_ad_capping"] = "3";
    const fs::path file = scratch_.path() / "remote.json";
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // game reads it.
    std::ofstream(file) << table.dump();
    const std::string remote = " --remote-config " + Quote(file.string());
    ASSERT_EQ(Run(3, 4096, remote).exitCode, 0);
    EXPECT_FALSE(Stored("FirstShowInter"));
    // Makes the next run a first launch again. The remote table survives because it lies in
    // scratch_.
    fs::remove_all(data_.path());
    fs::create_directories(data_.path());
    ASSERT_EQ(Run(6, 4096, remote).exitCode, 0);
    EXPECT_TRUE(Stored("FirstShowInter"));
}

TEST_F(StartupRun, ABadMemoryOptionStopsTheGameWithCodeTwo) {
    // Zero, a negative, a word and a fraction: "2048.5" is refused, not cut down to 2048.
    for (const char* bad : {"0", "-5", "lots", "2048.5"}) {
        GameRun r = testing_support::RunGame(std::string("--headless --frames 1 --memory-mb ") + Quote(bad));
        EXPECT_EQ(r.exitCode, 2) << bad;
        EXPECT_NE(r.output.find("--memory-mb needs a positive whole number of megabytes"), std::string::npos) << r.output;
        EXPECT_NE(r.output.find("  --memory-mb N "), std::string::npos) << "the usage names it";
        EXPECT_EQ(r.output.find("summary:"), std::string::npos);
    }
}

}  // namespace
