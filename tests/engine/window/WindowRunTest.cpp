// Runs the game in a real window under a virtual X server and checks the frame it drew.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "support/EngineFixture.h"
#include "support/GameRun.h"

namespace {

bool Contains(const std::string& bytes, std::initializer_list<unsigned char> rgb) {
    std::string needle(rgb.begin(), rgb.end());
    return bytes.find(needle) != std::string::npos;
}

TEST(WindowRun, DrawsTheTownAndSavesTheFrame) {
    if (auto why = testing_support::WindowRunsUnavailable(); !why.empty()) GTEST_SKIP() << why;
    testing_support::TempFolder dir;
    auto shot = dir.path() / "frame.png";
    using testing_support::Quote;
    auto run = testing_support::RunGameInWindow(
        "640x360", "--frames 30 --screen 640x360 --scene BaseScene --screenshot " + Quote(shot.string()) +
                       " --data-dir " + Quote((dir.path() / "data").string()));
    const std::string& out = run.output;
    ASSERT_EQ(run.exitCode, 0) << out;
    EXPECT_NE(out.find("starting (window)"), std::string::npos) << out;
    EXPECT_NE(out.find("summary: frames=30 scene=BaseScene"), std::string::npos) << out;
    std::ifstream png(shot, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(png)), {});
    ASSERT_GT(bytes.size(), size_t(640 * 360 * 4)) << "stored blocks keep every pixel";
    EXPECT_TRUE(Contains(bytes, {140, 191, 242, 255})) << "sky";
    // The lit top of the ground: #7FB069 shaded by the light from above.
    bool ground = false;
    for (size_t i = 0; i + 3 < bytes.size() && !ground; ++i) {
        auto r = uint8_t(bytes[i]), g = uint8_t(bytes[i + 1]), b = uint8_t(bytes[i + 2]);
        ground = g > r + 20 && g > b + 30 && uint8_t(bytes[i + 3]) == 255 && r > 60;
    }
    EXPECT_TRUE(ground) << "ground";
}

}  // namespace
