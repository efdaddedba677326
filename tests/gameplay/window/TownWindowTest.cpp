// The town played from the start-up in a 1280x720 window: the saved frame shows the cat, lit,
// and the display where its template's rectangles put it at that size, with its text, the
// on-screen stick and buttons and the skill selector.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/render/PngReader.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "support/EngineFixture.h"
#include "support/GameRun.h"

namespace {

constexpr int kW = 1280, kH = 720;

struct Px {
    int r, g, b;
};

// A rectangle in picture pixels: x from the left, y from the top, as the rows go.
struct Box {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int cx() const { return (x0 + x1) / 2; }
    int cy() const { return (y0 + y1) / 2; }
};

class TownWindowTest : public testing_support::EngineTest {
protected:
    TownWindowTest() {
        settings_.screenWidth = kW;
        settings_.screenHeight = kH;
    }

    // Where the display's template puts one of its rectangles on a screen of this size.
    static Box Placed(const char* path) {
        engine::GameObject* hud = engine::GameObject::Find("GamePlayUI(Clone)");
        EXPECT_NE(hud, nullptr) << "the display is open";
        if (!hud) return {};
        auto* rt = dynamic_cast<engine::RectTransform*>(hud->transform()->Find(path));
        EXPECT_NE(rt, nullptr) << path;
        if (!rt) return {};
        engine::Vector3 q[4];
        rt->GetWorldCorners(q);
        return {int(q[0].x), kH - int(q[1].y), int(q[2].x), kH - int(q[0].y)};
    }

    Px At(int x, int y) const {
        const unsigned char* p = &frame_.rgba[(size_t(y) * kW + size_t(x)) * 4];
        return Px{p[0], p[1], p[2]};
    }
    template <class Fits>
    int Count(const Box& b, Fits fits) const {
        int n = 0;
        for (int y = std::max(0, b.y0); y < std::min(kH, b.y1); ++y)
            for (int x = std::max(0, b.x0); x < std::min(kW, b.x1); ++x) n += fits(At(x, y));
        return n;
    }

    engine::Picture frame_;
};

TEST_F(TownWindowTest, TheCatIsLitAndTheDisplayIsWhereItsRectanglesPutItAt1280x720) {
    if (auto why = testing_support::WindowRunsUnavailable(); !why.empty()) GTEST_SKIP() << why;
    // The template laid out in-process on a screen of the window's size.
    ASSERT_TRUE(engine::SceneManager::LoadScene("BaseScene"));
    Step(2);
    const Box top = Placed("TopPanel"), bar = Placed("ExpGroup/Bar"), badge = Placed("ExpGroup/LevelBadge"),
              level = Placed("ExpGroup/LevelBadge/Level"), coins = Placed("TopPanel/Coins/Amount"),
              knob = Placed("Controls/Joystick/Knob"), attack = Placed("Controls/AttackButton"),
              skill = Placed("Controls/SkillSelector/SkillAdsButton");

    testing_support::TempFolder dir;
    using testing_support::Quote;
    auto shot = dir.path() / "town.png";
    auto run = testing_support::RunGameInWindow(
        "1280x720", "--screen 1280x720 --frames 600 --data-dir " + Quote((dir.path() / "data").string()) +
                        " --screenshot " + Quote(shot.string()));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.Summary().find("scene=BaseScene"), std::string::npos) << "past the loading bar: " << run.Summary();
    std::string error;
    ASSERT_TRUE(engine::ReadPng(shot, frame_, error)) << error;
    ASSERT_EQ(frame_.width, kW);
    ASSERT_EQ(frame_.height, kH);

    // The default skin (#E8A04C times its fur) lit well above its ambient share, in the picture's
    // middle third below the top panel. The crates' wood is bluer for its redness.
    auto skinHue = [](Px p) {
        return p.g >= p.r * 0.64f && p.g <= p.r * 0.74f && p.b >= p.r * 0.28f && p.b <= p.r * 0.355f;
    };
    const Box middle{kW / 3, top.y1, 2 * kW / 3, kH};
    EXPECT_GT(Count(middle, [&](Px p) { return p.r > 180 && skinHue(p); }), 800) << "the cat, lit, in the middle third";
    EXPECT_GT(Count(middle, [&](Px p) { return p.r > 60 && p.r < 150 && skinHue(p); }), 60) << "and its faces turned away";

    // The top panel: a quarter black over the sky, darker than the sky just below its edge.
    ASSERT_GT(top.y1, 20);
    const int probe = (top.cx() + top.x1) / 2;
    Px panel = At(probe, top.y1 - 10), sky = At(probe, top.y1 + 10);
    EXPECT_LT(panel.r + panel.g + panel.b, sky.r + sky.g + sky.b - 60) << "top panel darker than the sky below it";
    EXPECT_GT(sky.b, 200);
    // The experience bar: dark navy with no experience yet, the orange level badge at its left end.
    Px barMiddle = At((bar.cx() + bar.x1) / 2, bar.cy());
    EXPECT_LT(barMiddle.r, 90);
    EXPECT_LT(barMiddle.g, 90);
    EXPECT_GT(barMiddle.b, barMiddle.r);
    EXPECT_GT(At(badge.cx() + (badge.x1 - badge.x0) / 4, badge.cy()).r, 150) << "the orange level badge";
    auto white = [](Px p) { return p.r > 230 && p.g > 230 && p.b > 230; };
    EXPECT_GT(Count(level, white), 15) << "the level \"1\" in the level text's rectangle";
    EXPECT_GT(Count(coins, white), 15) << "the coin amount \"0\"";
    // The on-screen stick's knob at its place.
    Px knobMiddle = At(knob.cx(), knob.cy());
    EXPECT_GT(knobMiddle.r, 200);
    EXPECT_GT(knobMiddle.g, 200);
    EXPECT_GT(knobMiddle.b, 200);
    // The red attack button beside its dark mark.
    Px attackSide = At(attack.cx() - (attack.x1 - attack.x0) / 4, attack.cy());
    EXPECT_GT(attackSide.r, 200);
    EXPECT_LT(attackSide.g, 180);
    // A fresh install's empty Grenade: the grey ad button in the skill button's place.
    Px skillSide = At(skill.cx() - (skill.x1 - skill.x0) / 5, skill.cy());
    EXPECT_NEAR(skillSide.r, skillSide.g, 12);
    EXPECT_NEAR(skillSide.g, skillSide.b, 12);
    EXPECT_GT(skillSide.r, 150);
}

}  // namespace
