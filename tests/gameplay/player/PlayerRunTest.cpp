/*
 * Plays the town through whole headless game runs and judges them by the summary line and the log
 * they leave. Each run gets its own input script and data folder, so no progress carries over from
 * one to the next. A summary describes a single moment, so a test that needs two moments, or a
 * start position to compare with, makes another run.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/math/Vector3.h"
#include "engine/storage/PrefsStore.h"
#include "support/EngineFixture.h"
#include "support/GameRun.h"

namespace {

using testing_support::GameRun;
using testing_support::Quote;

// The value of `key` in the summary line, or empty.
std::string Field(const std::string& summary, const std::string& key) {
    // The leading space and the "=" make the key match whole, so "cat" does not find "catState=".
    const std::string k = " " + key + "=";
    auto at = summary.find(k);
    if (at == std::string::npos) return {};
    at += k.size();
    // For the last field no space follows; the huge count that results is clamped by substr to the
    // end of the line.
    return summary.substr(at, summary.find(' ', at) - at);
}

engine::Vector3 CatAt(const std::string& summary) {
    engine::Vector3 v;
    // A missing field is empty, so fewer than three numbers are read and the test is marked as
    // failed, yet it goes on with the vector as it stands.
    if (std::sscanf(Field(summary, "cat").c_str(), "%f,%f,%f", &v.x, &v.y, &v.z) != 3) ADD_FAILURE() << summary;
    return v;
}

// Runs the town headless for `seconds` on its own fresh data folder with a scripted input.
class PlayerRunTest : public ::testing::Test {
protected:
    GameRun Run(const std::string& events, double seconds) {
        const auto script = folder.path() / ("input" + std::to_string(++runs) + ".json");
        // The temporary stream closes at the end of this statement, so the script is complete on
        // disk before the game starts.
        std::ofstream(script) << R"({"events": [)" << events << "]}";
        // Kept as a member so a test can open the stored data afterwards; it points to the latest
        // run only.
        data = folder.path() / ("data" + std::to_string(runs));
        GameRun r = testing_support::RunGame("--headless --scene BaseScene --data-dir " + Quote(data.string()) +
                                             " --input " + Quote(script.string()) + " --seconds " +
                                             std::to_string(seconds));
        EXPECT_EQ(r.exitCode, 0) << r.output;
        EXPECT_EQ(r.output.find("Exception"), std::string::npos) << r.output;
        return r;
    }
    engine::Vector3 Start() {
        // Measured once per test and then reused. The first call is itself a run and changes
        // `data`, so call it before the run whose data is to be read.
        if (!started) {
            startAt = CatAt(Run("", 1.0).Summary());
            started = true;
        }
        return startAt;
    }

    testing_support::TempFolder folder;
    std::filesystem::path data;
    int runs = 0;
    bool started = false;
    engine::Vector3 startAt;
};

TEST_F(PlayerRunTest, AnIdleRunLeavesTheCatAtTheFirstCheckpoint) {
    const std::string s = Run("", 2.0).Summary();
    EXPECT_EQ(Field(s, "catState"), "Idle") << s;
    EXPECT_EQ(Field(s, "form"), "four") << s;
    EXPECT_EQ(Field(s, "attacks"), "0") << s;
    const engine::Vector3 at = CatAt(s);
    EXPECT_NEAR(at.x, 0.f, 0.01f);
    EXPECT_NEAR(at.z, -2.f, 0.01f);
}

TEST_F(PlayerRunTest, HoldingSWalksTwentyUnitsBackwardsAlongTheCamera) {
    const engine::Vector3 start = Start();
    const std::string s =
        Run(R"({"time": 1.0, "type": "press", "key": "s"}, {"time": 3.0, "type": "release", "key": "s"})", 4.0).Summary();
    const engine::Vector3 at = CatAt(s);
    // Held for 2 s, so 20 units means 10 per second; the last second lets the cat return to Idle.
    EXPECT_NEAR(at.z - start.z, -20.f, 0.5f) << s;
    EXPECT_NEAR(at.x - start.x, 0.f, 0.05f) << s;
    EXPECT_EQ(Field(s, "catState"), "Idle") << s;
}

TEST_F(PlayerRunTest, AJumpPeaksAboutFortyUpAndLandsBackInIdle) {
    const engine::Vector3 start = Start();
    const char* space = R"({"time": 1.0, "type": "tap", "key": "space"})";
    // Stops half a second after the tap, near the top of the jump; a second run with the same
    // input shows the landing.
    const engine::Vector3 apex = CatAt(Run(space, 1.5).Summary());
    EXPECT_NEAR(apex.y - start.y, 40.f, 3.f);
    const std::string landed = Run(space, 3.0).Summary();
    EXPECT_NEAR(CatAt(landed).y, start.y, 0.05f) << landed;
    EXPECT_EQ(Field(landed, "catState"), "Idle") << landed;
}

TEST_F(PlayerRunTest, TheTwoFootFormIsStoredAndWalksTwiceAsFar) {
    const engine::Vector3 start = Start();
    const std::string s = Run(R"({"time": 1.0, "type": "tap", "key": "i"},
        {"time": 1.5, "type": "press", "key": "s"}, {"time": 3.5, "type": "release", "key": "s"})",
                              4.0)
                              .Summary();
    EXPECT_EQ(Field(s, "form"), "two") << s;
    // The key is again held for 2 s, so 40 units means 20 per second against 10 on four feet.
    EXPECT_NEAR(CatAt(s).z - start.z, -40.f, 0.5f) << s;
    engine::PrefsStore store(data);
    EXPECT_EQ(store.GetInt("Two_Foot", 0), 1);
}

TEST_F(PlayerRunTest, ThreeFirePressesInOneAttackBeginOneAttackAndSendThreeClicks) {
    GameRun r = Run(R"({"time": 1.0, "type": "tap", "key": "j"}, {"time": 1.3, "type": "tap", "key": "j"},
        {"time": 1.6, "type": "tap", "key": "j"})",
                    3.0);
    const std::string s = r.Summary();
    // All three taps fall within 0.6 s, so only the first begins an attack, while each press is
    // still counted and logged.
    EXPECT_EQ(Field(s, "attacks"), "1") << s;
    EXPECT_EQ(Field(s, "fire"), "3") << s;
    EXPECT_EQ(testing_support::CountOccurrences(r.output, "[Pelmar3rdLib]==> LogEvent user_click <=="), 3);
}

}  // namespace
