// The town played from the start-up in a 1280x720 window: the saved frame shows the display
// where its template puts it at that size, with its text, the on-screen stick and buttons and the
// skill selector.
#include <gtest/gtest.h>

#include "engine/render/PngReader.h"
#include "support/EngineFixture.h"
#include "support/GameRun.h"

namespace {

struct Px {
    int r, g, b;
};

TEST(TownWindowTest, TheDisplayAndTheStickAreWhereTheirRectanglesPutThemAt1280x720) {
    if (auto why = testing_support::WindowRunsUnavailable(); !why.empty()) GTEST_SKIP() << why;
    testing_support::TempFolder dir;
    using testing_support::Quote;
    auto shot = dir.path() / "town.png";
    auto run = testing_support::RunGameInWindow(
        "1280x720", "--screen 1280x720 --frames 600 --data-dir " + Quote((dir.path() / "data").string()) +
                        " --screenshot " + Quote(shot.string()));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.Summary().find("scene=BaseScene"), std::string::npos) << "past the loading bar: " << run.Summary();
    engine::Picture frame;
    std::string error;
    ASSERT_TRUE(engine::ReadPng(shot, frame, error)) << error;
    ASSERT_EQ(frame.width, 1280);
    ASSERT_EQ(frame.height, 720);
    // x from the left, y from the top, as the picture's rows go.
    auto at = [&](int x, int y) {
        const unsigned char* p = &frame.rgba[(size_t(y) * 1280 + size_t(x)) * 4];
        return Px{p[0], p[1], p[2]};
    };
    auto count = [&](int x0, int y0, int x1, int y1, auto fits) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += fits(at(x, y));
        return n;
    };
    // The reference 1920x1080 scales by 2/3: the top panel is 100 pixels high, a quarter black over the sky.
    Px panel = at(1000, 90), sky = at(1000, 110);
    EXPECT_LT(panel.r + panel.g + panel.b, sky.r + sky.g + sky.b - 60) << "top panel darker than the sky below it";
    EXPECT_GT(sky.b, 200);
    // The experience bar: 427 pixels wide, centred, from 27 to 73 down; dark navy with no experience yet.
    Px bar = at(700, 50);
    EXPECT_LT(bar.r, 90);
    EXPECT_LT(bar.g, 90);
    EXPECT_GT(bar.b, bar.r);
    EXPECT_GT(at(420, 50).r, 150) << "the orange level badge at the bar's left end";
    // The level "1" in white on the badge.
    int glyph = count(390, 30, 436, 70, [](Px p) { return p.r > 230 && p.g > 230 && p.b > 230; });
    EXPECT_GT(glyph, 15) << "glyph pixels in the level text's rectangle";
    // The coin amount "0" in white beside the coin.
    EXPECT_GT(count(78, 25, 240, 75, [](Px p) { return p.r > 230 && p.g > 230 && p.b > 230; }), 15);
    // The on-screen stick's knob where the canvas scaler puts it: 240, 240 from the bottom left
    // at 1920x1080 is 160, 160 here.
    Px knob = at(160, 560);
    EXPECT_GT(knob.r, 200);
    EXPECT_GT(knob.g, 200);
    EXPECT_GT(knob.b, 200);
    // The red attack button (1760, 250 at 1920x1080) beside its dark mark.
    Px attack = at(1150, 553);
    EXPECT_GT(attack.r, 200);
    EXPECT_LT(attack.g, 180);
    // A fresh install's empty Grenade: the grey ad button in the skill button's place (1600, 90).
    Px skill = at(1050, 660);
    EXPECT_NEAR(skill.r, skill.g, 12);
    EXPECT_NEAR(skill.g, skill.b, 12);
    EXPECT_GT(skill.r, 150);
}

}  // namespace
