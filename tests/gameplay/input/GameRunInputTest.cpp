#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>

#include "support/EngineFixture.h"

namespace {

struct GameRun {
    int exitCode = -1;
    std::string output;
};

std::string Quote(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Runs the game executable that sits next to this test binary.
GameRun RunGame(const std::string& args) {
    auto game = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "game";
    GameRun r;
    if (!std::filesystem::exists(game)) {
        r.output = "no game executable at " + game.string();
        return r;
    }
    std::string cmd = Quote(game.string()) + " " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.output.append(buf.data(), n);
    int status = pclose(p);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

TEST(GameRunInputTest, ScriptedPressesFireThreeTimesAndTheMoveEndsAtZero) {
    testing_support::TempFolder folder;
    auto script = folder.path() / "input.json";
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
}

TEST(GameRunInputTest, TheTownsOnScreenControlsDriveTheSameActions) {
    testing_support::TempFolder folder;
    auto script = folder.path() / "touches.json";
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
    std::ofstream(broken) << R"({"events": [{"time": 1, "type": "press"}]})";
    for (auto file : {folder.path() / "absent.json", broken}) {
        GameRun r = RunGame("--headless --frames 1 --input " + Quote(file.string()) + " --data-dir " +
                        Quote((folder.path() / "data").string()));
        EXPECT_EQ(r.exitCode, 2) << r.output;
        EXPECT_NE(r.output.find(file.string()), std::string::npos) << r.output;
    }
}

}  // namespace
