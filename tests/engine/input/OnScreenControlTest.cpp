#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/input/OnScreenButton.h"
#include "engine/input/OnScreenStick.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class OnScreenControlTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        LoadSnippet(R"({"objects": [
            {"name": "Stick", "components": [{"type": "OnScreenStick", "controlPath": "<Gamepad>/leftStick",
              "screenPosition": [200, 200], "size": [200, 200], "movementRange": 50}]},
            {"name": "Fire", "components": [{"type": "OnScreenButton", "controlPath": "<Gamepad>/buttonEast",
              "screenPosition": [1700, 200], "size": [120, 120]}]}]})");
    }
};

TEST_F(OnScreenControlTest, StickFollowsTheFingerThatPressedInsideIt) {
    input().SetTouch(0, {200.f, 200.f});
    Step();
    EXPECT_EQ(input().leftStick(), Vector2(0.f, 0.f));
    input().SetTouch(0, {225.f, 200.f});
    Step();
    EXPECT_EQ(input().leftStick(), Vector2(0.5f, 0.f));
    input().SetTouch(0, {200.f, 400.f});  // beyond the range and the area: still held, clamped
    Step();
    EXPECT_EQ(input().leftStick(), Vector2(0.f, 1.f));
    input().EndTouch(0);
    Step();
    EXPECT_EQ(input().leftStick(), Vector2(0.f, 0.f));
}

TEST_F(OnScreenControlTest, APressOutsideTheAreaIsIgnored) {
    input().SetTouch(1, {600.f, 600.f});
    Step();
    input().SetTouch(1, {200.f, 200.f});  // moving in later does not capture
    Step(2);
    EXPECT_EQ(input().leftStick(), Vector2(0.f, 0.f));
    EXPECT_FALSE(input().GetGamepadButton(GamepadButton::East));
}

TEST_F(OnScreenControlTest, ButtonHoldsTheGamepadButtonWhileTheMouseIsDown) {
    input().SetPointerPosition({1700.f, 210.f});
    input().SetMouseButton(0, true);
    Step(2);
    EXPECT_TRUE(input().GetGamepadButton(GamepadButton::East));
    input().SetMouseButton(0, false);
    Step(2);
    EXPECT_FALSE(input().GetGamepadButton(GamepadButton::East));
}

TEST_F(OnScreenControlTest, DisablingWhileHeldReleasesTheControl) {
    input().SetTouch(0, {250.f, 200.f});
    Step();
    EXPECT_EQ(input().leftStick(), Vector2(1.f, 0.f));
    GameObject::Find("Stick")->SetActive(false);
    EXPECT_EQ(input().leftStick(), Vector2(0.f, 0.f));
}

TEST_F(OnScreenControlTest, AnUnknownControlPathIsReported) {
    LoadSnippet(R"({"objects": [{"name": "Bad", "components": [{"type": "OnScreenButton", "controlPath": "<Gamepad>/wing"}]}]})");
    EXPECT_TRUE(log().ContainsSubstring("OnScreenButton on 'Bad': '<Gamepad>/wing' is not a control it can drive"));
}

}  // namespace
