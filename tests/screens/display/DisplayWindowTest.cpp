// Runs the town in a real window under a virtual X server and looks for the display in the frame.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "support/EngineFixture.h"
#include "support/GameRun.h"

namespace {

bool Contains(const std::string& bytes, std::initializer_list<unsigned char> rgba) {
    return bytes.find(std::string(rgba.begin(), rgba.end())) != std::string::npos;
}

TEST(DisplayWindow, TheTownFrameShowsTheCoinCounterAndTheButtons) {
    if (auto why = testing_support::WindowRunsUnavailable(); !why.empty()) GTEST_SKIP() << why;
    testing_support::TempFolder dir;
    auto shot = dir.path() / "frame.png";
    using testing_support::Quote;
    auto run = testing_support::RunGameInWindow(
        "640x360", "--frames 20 --screen 640x360 --scene BaseScene --screenshot " + Quote(shot.string()) +
                       " --data-dir " + Quote((dir.path() / "data").string()));
    const std::string& out = run.output;
    ASSERT_EQ(run.exitCode, 0) << out;
    EXPECT_NE(out.find("screen which is open: GamePlayUI(Clone)"), std::string::npos) << out;
    std::ifstream png(shot, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(png)), {});
    ASSERT_GT(bytes.size(), size_t(640 * 360 * 4));
    // Opaque images keep their authored colours: the coin icon, the shop and settings buttons.
    EXPECT_TRUE(Contains(bytes, {0xF2, 0xC1, 0x4E, 255})) << "coin icon";
    EXPECT_TRUE(Contains(bytes, {0xB0, 0x7C, 0xC6, 255})) << "shop button";
    EXPECT_TRUE(Contains(bytes, {0x9A, 0xA5, 0xB1, 255})) << "settings button";
}

}  // namespace
