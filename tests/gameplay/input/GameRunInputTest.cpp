/*
 * Runs the game as a separate process with a JSON input script and judges it by exit code and
 * printed output. Each test writes its script to a temporary folder, passes it with --input, and
 * gives the run a data folder there, so saved state stays out of other tests. The move value in
 * the summary is the one at the end of the run, so the run length decides whether a held key is
 * still seen.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>

#include "support/EngineFixture.h"
#include "support/GameRun.h"

namespace {

using testing_support::GameRun;
using testing_support::Quote;
using testing_support::RunGame;

int Count(const std::string& text, const std::string& what) { return testing_support::CountOccurrences(text, what); }

TEST(GameRunInputTest, ScriptedPressesFireThreeTimesAndTheMoveEndsAtZero) {
    testing_support::TempFolder folder;
    auto script = folder.path() / "input.json";
    // The three taps should each fire once. The w key is held from 2.0 to 3.0 s, so a 4 s run ends
    // a second after its release and reports a zero move.
    std::ofstream(script) << R"({"events": [
        {"time": 0.5, "type": "tap", "key": "j"},
        {"time": 1.0, "type": "tap", "key": "j"},
        {"time": 1.5, "type": "tap", "key": "j"},
        {"time": 2.0, "type": "press", "key": "w"},
        {"time": 3.0, "type": "release", "key": "w"}]})";
    GameRun r = RunGame("--headless --seconds 4 --scene BaseScene --input " + Quote(script.string()) + " --data-dir " +
                    Quote((folder.path() / "data").string()));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("Scripted input: 5 events"), std::string::npos) << r.output;
    EXPECT_EQ(Count(r.output, "[Pelmar3rdLib]==> LogEvent user_click <=="), 3) << r.output;
    EXPECT_NE(r.output.find(" fire=3"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find(" move=0.00,0.00"), std::string::npos) << r.output;
    EXPECT_EQ(Count(r.output, "Exception"), 0) << r.output;
    // Stopped while w is still held, the run reports the forward move.
    GameRun held = RunGame("--headless --seconds 2.5 --scene BaseScene --input " + Quote(script.string()) +
                           " --data-dir " + Quote((folder.path() / "held").string()));
    ASSERT_EQ(held.exitCode, 0) << held.output;
    EXPECT_NE(held.output.find(" move=0.00,1.00"), std::string::npos) << held.output;
}

TEST(GameRunInputTest, TheTownsOnScreenControlsDriveTheSameActions) {
    testing_support::TempFolder folder;
    auto script = folder.path() / "touches.json";
    // Finger 0 touches three slightly different points around (1760, 250), which should give three
    // shots. Finger 1 lands at (240, 240), drags 80 units along y, and lifts at 3.0 s, so the move
    // must be back at zero when the run ends at 4 s.
    std::ofstream(script) << R"({"events": [
        {"time": 0.5, "type": "touchBegin", "finger": 0, "position": [1760, 250]},
        {"time": 0.6, "type": "touchEnd", "finger": 0},
        {"time": 1.0, "type": "touchBegin", "finger": 0, "position": [1750, 260]},
        {"time": 1.1, "type": "touchEnd", "finger": 0},
        {"time": 1.5, "type": "touchBegin", "finger": 0, "position": [1770, 240]},
        {"time": 1.6, "type": "touchEnd", "finger": 0},
        {"time": 2.0, "type": "touchBegin", "finger": 1, "position": [240, 240]},
        {"time": 2.1, "type": "touchMove", "finger": 1, "position": [240, 320]},
        {"time": 3.0, "type": "touchEnd", "finger": 1}]})";
    GameRun r = RunGame("--headless --seconds 4 --scene BaseScene --input " + Quote(script.string()) + " --data-dir " +
                        Quote((folder.path() / "data").string()));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find(" fire=3"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find(" move=0.00,0.00"), std::string::npos) << r.output;
}

TEST(GameRunInputTest, AMissingOrBrokenScriptStopsTheGameWithCodeTwo) {
    testing_support::TempFolder folder;
    auto broken = folder.path() / "broken.json";
    // Well-formed JSON, but the press event names no key, so the script is refused for its content
    // and not its syntax.
    std::ofstream(broken) << R"({"events": [{"time": 1, "type": "press"}]})";
    for (auto file : {folder.path() / "absent.json", broken}) {
        GameRun r = RunGame("--headless --frames 1 --input " + Quote(file.string()) + " --data-dir " +
                        Quote((folder.path() / "data").string()));
        EXPECT_EQ(r.exitCode, 2) << r.output;
        // The message must contain the path, so that a user can tell which script was refused.
        EXPECT_NE(r.output.find(file.string()), std::string::npos) << r.output;
    }
}

}  // namespace
