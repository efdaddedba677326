/*
 * Checks that labels taken from the pool follow a target at a fixed height, turn along the
 * camera's line of sight and show the right health. A test spawns a label, gives it the target
 * through OnInit and steps frames, since placing and turning happen per frame. On the health bar,
 * SetNewHp changes the sprite at once and lets the fill ease after it, while SetNewFill sets both
 * at once.
 */
#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/render/WorldText.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UITestDriver.h"
#include "foundation/pools/SimplePool.h"
#include "gameplay/items/HealthBar.h"
#include "gameplay/items/LevelTextRequired.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// The world labels as their pool templates ship, over a target 10 m in front of the camera.
class WorldLabelsTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The target stands off the camera's axis on purpose: the line of sight then differs from
        // the camera's own forward direction, and a label that merely copied that direction would
        // fail.
        LoadSnippet(R"({"objects": [
            {"name": "Main Camera", "tag": "MainCamera", "position": [0, 2, -10], "components": [{"type": "Camera"}]},
            {"name": "Target", "position": [3, 0, 0]}]})");
        target_ = GameObject::Find("Target")->transform();
    }
    // Faces along the camera's line of sight to it. Each frame turns before it moves, so the
    // facing catches up with a new place one frame later.
    static void ExpectFacesAwayFromCamera(Transform* t) {
        // The dot product of two unit vectors reaches 1 only when they point the same way.
        Vector3 sight = (t->position() - Camera::main()->transform()->position()).normalized();
        EXPECT_NEAR(Vector3::Dot(t->forward(), sight), 1.f, 1e-4f);
    }
    Transform* target_ = nullptr;
};

TEST_F(WorldLabelsTest, TheLevelTextSitsOverItsTargetFacingAlongTheCameraLine) {
    auto* text = SimplePool::Spawn<LevelTextRequired>(PoolType::LevelTextRequire);
    ASSERT_TRUE(text);
    text->OnInit("Level7", target_);
    Step(2);
    EXPECT_EQ(text->levelText->text(), "Level7");
    EXPECT_EQ(text->transform()->position(), (Vector3{3.f, 1.8f, 0.f}));
    ExpectFacesAwayFromCamera(text->transform());
    target_->SetPosition({-2.f, 0.f, 5.f});
    Step(2);
    EXPECT_EQ(text->transform()->position(), (Vector3{-2.f, 1.8f, 5.f}));
    ExpectFacesAwayFromCamera(text->transform());
}

TEST_F(WorldLabelsTest, TheHealthBarColoursByPercentAndEasesItsFill) {
    auto* bar = SimplePool::Spawn<HealthBar>(PoolType::HealthBar);
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->GetComponent<Canvas>()->renderMode, Canvas::RenderMode::WorldSpace);
    GameObject* fill = bar->imageFill->gameObject();
    bar->OnInit(100.f, target_);
    EXPECT_FLOAT_EQ(UITestDriver::FillOf(fill), 1.f);
    EXPECT_EQ(UITestDriver::SpriteOf(fill), "Sprites/Labels/hp_green");
    Step(2);
    EXPECT_EQ(bar->transform()->position(), (Vector3{3.f, 1.6f, 0.f}));
    ExpectFacesAwayFromCamera(bar->transform());

    struct Case {
        float hp;
        const char* sprite;
    };
    // Full health is 100, so each hp is also the percent. The pairs sit on both sides of the
    // limits: 80 is still green and 79 yellow, 30 is still yellow and 29 red.
    for (const Case& c : {Case{80, "hp_green"}, Case{79, "hp_yellow"}, Case{30, "hp_yellow"}, Case{29, "hp_red"}}) {
        bar->SetNewHp(c.hp);
        EXPECT_EQ(UITestDriver::SpriteOf(fill), std::string("Sprites/Labels/") + c.sprite) << c.hp;
    }
    // Puts the fill back to 1, so that the easing below starts from a known value.
    bar->SetNewFill(100.f);
    bar->SetNewHp(50.f);
    EXPECT_FLOAT_EQ(UITestDriver::FillOf(fill), 1.f) << "SetNewHp leaves the fill to follow";
    Step();
    // The frame covers 5/60 of the gap between 1 and 0.5, which gives about 0.9583.
    EXPECT_NEAR(UITestDriver::FillOf(fill), 1.f - 0.5f * (5.f / 60.f), 1e-4f) << "a step of frame time x 5";
    // Each frame leaves 11/12 of the gap, so after 120 more frames far less than the tolerance
    // remains.
    StepSeconds(2.f);
    EXPECT_NEAR(UITestDriver::FillOf(fill), 0.5f, 1e-3f);
    bar->SetNewFill(20.f);
    EXPECT_FLOAT_EQ(UITestDriver::FillOf(fill), 0.2f) << "at once";
    EXPECT_EQ(UITestDriver::SpriteOf(fill), "Sprites/Labels/hp_red");

    bar->OnInit(0.f, target_);  // no full health: an empty red bar, never NaN
    bar->SetNewFill(0.f);
    Step();
    EXPECT_FALSE(std::isnan(UITestDriver::FillOf(fill)));
    EXPECT_FLOAT_EQ(UITestDriver::FillOf(fill), 0.f);
    EXPECT_EQ(UITestDriver::SpriteOf(fill), "Sprites/Labels/hp_red");
    bar->OnDespawn();
    EXPECT_FALSE(bar->gameObject()->activeSelf());
}

}  // namespace
