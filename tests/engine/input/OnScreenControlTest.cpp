/*
 * Simulated touches and mouse presses are stepped through the engine a frame at a time, and the
 * gamepad state they produce is read back. The first group of tests places a stick and a button by
 * plain screen rectangles. The second puts them on a canvas that scales with the screen, where a
 * popup canvas can take the press instead. New input takes effect at the next Step, so a test sets
 * a finger, steps, then checks. State carries over between steps, so a finger stays down until it
 * is ended.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/GameObject.h"
#include "engine/input/OnScreenButton.h"
#include "engine/input/OnScreenStick.h"
#include "engine/ui/Image.h"
#include "engine/ui/UITestDriver.h"
#include "engine/ui/RectTransform.h"
#include "engine/core/Input.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// The stick's area is centred on its screenPosition, so it covers 100 to 300 on both axes, and the
// button covers 1640 to 1760 by 140 to 260. The coordinates in the tests below are chosen against
// these rectangles.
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
    // A press at the exact centre holds the stick but deflects it by nothing.
    input().SetTouch(0, {200.f, 200.f});
    Step();
    EXPECT_EQ(input().leftStick(), Vector2(0.f, 0.f));
    // Deflection is the offset from the centre divided by movementRange: 25 / 50 = 0.5.
    input().SetTouch(0, {225.f, 200.f});
    Step();
    EXPECT_EQ(input().leftStick(), Vector2(0.5f, 0.f));
    input().SetTouch(0, {200.f, 400.f});  // beyond the range and the area: still held, clamped
    Step();
    EXPECT_EQ(input().leftStick(), Vector2(0.f, 1.f));
    // Ending the touch must bring the stick back to rest, or the last deflection would go on
    // steering.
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
    // Ten above the button's centre and well inside its area. The mouse has to work the control
    // just as a finger does.
    input().SetPointerPosition({1700.f, 210.f});
    input().SetMouseButton(0, true);
    // The second frame shows that the button stays held and does not just pulse.
    Step(2);
    EXPECT_TRUE(input().GetGamepadButton(GamepadButton::East));
    input().SetMouseButton(0, false);
    Step(2);
    EXPECT_FALSE(input().GetGamepadButton(GamepadButton::East));
}

TEST_F(OnScreenControlTest, DisablingWhileHeldReleasesTheControl) {
    // The press lands 50 to the right of the centre, the full range, and reads 1 at once.
    // Deflection is measured from the centre of the area, not from where the finger went down.
    input().SetTouch(0, {250.f, 200.f});
    Step();
    EXPECT_EQ(input().leftStick(), Vector2(1.f, 0.f));
    // No Step follows, so the release has to happen during the deactivation itself. A control that
    // waited for its next update would leave the stick stuck at full deflection.
    GameObject::Find("Stick")->SetActive(false);
    EXPECT_EQ(input().leftStick(), Vector2(0.f, 0.f));
}

TEST_F(OnScreenControlTest, AnUnknownControlPathIsReported) {
    // A bad path still loads. The fault shows up in the log, which names the component, the object
    // and the path.
    LoadSnippet(R"({"objects": [{"name": "Bad", "components": [{"type": "OnScreenButton", "controlPath": "<Gamepad>/wing"}]}]})");
    EXPECT_TRUE(log().ContainsSubstring("OnScreenButton on 'Bad': '<Gamepad>/wing' is not a control it can drive"));
}

}  // namespace

namespace {

// The controls as widgets of a canvas scaled from 1920x1080, with a popup canvas that can
// cover the button.
class OnScreenWidgetTest : public testing_support::EngineTest {
protected:
    // In 1920x1080 canvas units the stick is centred at (240, 240) and covers 80 to 400 on both
    // axes. The button hangs from the bottom right corner, at (1920 - 160, 250) = (1760, 250). The
    // popup starts inactive, sorts above the main canvas (5 against 0), and its panel stretches
    // over the whole screen.
    void SetUp() override {
        EngineTest::SetUp();
        LoadSnippet(R"({"objects": [
            {"name": "Canvas", "components": [{"type": "RectTransform"},
              {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [1920, 1080]},
              {"type": "Canvas", "sortingOrder": 0}],
             "children": [
              {"name": "Stick", "components": [
                {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [240, 240], "sizeDelta": [320, 320]},
                {"type": "Image", "raycastTarget": true},
                {"type": "OnScreenStick", "controlPath": "<Gamepad>/leftStick", "movementRange": 80, "knob": "#knob"}],
               "children": [{"id": "knob", "name": "Knob", "components": [
                 {"type": "RectTransform", "sizeDelta": [140, 140]}, {"type": "Image", "raycastTarget": false}]}]},
              {"name": "Fire", "components": [
                {"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0], "anchoredPosition": [-160, 250], "sizeDelta": [140, 140]},
                {"type": "Image", "raycastTarget": true},
                {"type": "OnScreenButton", "controlPath": "<Gamepad>/buttonEast"}]}]},
            {"name": "Popup", "active": false, "components": [{"type": "RectTransform"},
              {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [1920, 1080]},
              {"type": "Canvas", "sortingOrder": 5}],
             "children": [{"name": "Panel", "components": [
               {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
               {"type": "Image", "color": [0, 0, 0, 0.5], "raycastTarget": true}]}]}]})");
        Step();
    }
    // Only presses: finger 3 stays down until Lift, so a test can hold it or move it in between.
    void Tap(Vector2 at) {
        input().SetTouch(3, at);
        Step();
    }
    void Lift() {
        input().EndTouch(3);
        Step();
    }
};

// Every case covers the button in its own way, taps it, then undoes the cover so that the next
// case starts from an uncovered button.
TEST_F(OnScreenWidgetTest, AButtonPressesOnlyWhenTheRaycastFindsItTopmost) {
    GameObject* fireObject = GameObject::Find("Fire");
    GameObject* popupObject = UITestDriver(eng()).Find("Popup");  // finds inactive objects too
    ASSERT_TRUE(fireObject && popupObject);
    // The object is looked up once, while it is active, because one case deactivates it and still
    // needs the pointer to bring it back.
    auto fire = [fireObject] { return fireObject; };
    auto popup = [popupObject] { return popupObject; };
    struct Case {
        const char* name;
        std::function<void(bool)> cover;  // true covers, false takes the cover away
        // Whether the tap is expected to reach the button while the cover is on.
        bool presses;
    };
    const Case cases[] = {
        {"uncovered", [](bool) {}, true},
        {"popup over it", [&](bool on) { popup()->SetActive(on); }, false},
        {"its image's raycast off", [&](bool on) { fire()->GetComponent<Image>()->raycastTarget = !on; }, false},
        {"its image disabled", [&](bool on) { fire()->GetComponent<Image>()->SetEnabled(!on); }, false},
        {"its object inactive", [&](bool on) { fire()->SetActive(!on); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.cover(true);
        // Lets the change of cover take effect before the finger goes down.
        Step();
        Tap({1920.f - 160.f, 250.f});
        EXPECT_EQ(input().GetGamepadButton(GamepadButton::East), c.presses);
        Lift();
        // Holds for the covered cases too: a blocked press must not turn into a late one when the
        // finger lifts.
        EXPECT_FALSE(input().GetGamepadButton(GamepadButton::East));
        c.cover(false);
        Step();
    }
}

// What the attack hint listens to: one event per press the button takes, none for a press
// another canvas takes.
TEST_F(OnScreenWidgetTest, EachPressTheButtonTakesRaisesOnePressTakenEvent) {
    auto* fire = GameObject::Find("Fire")->GetComponent<OnScreenButton>();
    int taken = 0;
    fire->OnPressTaken.Add([&taken] { ++taken; });
    Tap({1920.f - 160.f, 250.f});
    // Three more frames with the finger still down must not raise the event again.
    Step(3);  // held
    EXPECT_EQ(taken, 1);
    Lift();
    UITestDriver(eng()).Find("Popup")->SetActive(true);
    Step();
    Tap({1920.f - 160.f, 250.f});
    Lift();
    EXPECT_EQ(taken, 1) << "the popup took it";
    UITestDriver(eng()).Find("Popup")->SetActive(false);
    Step();
    input().SetPointerPosition({1920.f - 160.f, 250.f});
    input().SetMouseButton(0, true);
    Step();
    input().SetMouseButton(0, false);
    Step();
    EXPECT_EQ(taken, 2) << "a mouse press too";
    // Above the stick's area and far to the left of the button, so no control is under the finger.
    Tap({400.f, 800.f});
    Lift();
    EXPECT_EQ(taken, 2) << "a press elsewhere";
}

TEST_F(OnScreenWidgetTest, AStickOnAScaledCanvasReadsTheSameAt1280x720AsAt1920x1080) {
    // Both sizes are 16:9, so width and height give the same canvas scale: 1 at 1080 lines and 720
    // / 1080 = 2/3 at 720.
    for (auto [w, h] : {std::pair{1920, 1080}, std::pair{1280, 720}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        Screen::SetResolution(w, h);
        Step();
        const float scale = float(h) / 1080.f;
        auto* stick = GameObject::Find("Stick")->GetComponent<OnScreenStick>();
        // The area is reported in screen pixels, so at 1280x720 the centre moves from 240 to 160.
        EXPECT_EQ(stick->areaCenter(), Vector2(240.f * scale, 240.f * scale));
        Tap({240.f * scale, 240.f * scale});
        EXPECT_EQ(input().leftStick(), Vector2(0.f, 0.f));
        input().SetTouch(3, {240.f * scale, (240.f + 40.f) * scale});  // half the range up, in canvas units
        Step();
        EXPECT_NEAR(input().leftStick().x, 0.f, 1e-4f);
        EXPECT_NEAR(input().leftStick().y, 0.5f, 1e-4f);
        // The offset is 40 canvas units at both sizes, although the finger travels 40 pixels at
        // one and about 26.7 at the other.
        auto* knob = dynamic_cast<RectTransform*>(GameObject::Find("Knob")->transform());
        EXPECT_NEAR(knob->anchoredPosition().y, 40.f, 1e-3f) << "the knob follows in canvas units";
        Lift();
        EXPECT_EQ(input().leftStick(), Vector2(0.f, 0.f));
        EXPECT_EQ(knob->anchoredPosition(), Vector2(0.f, 0.f));
        // Its old pixel place at 1920x1080 is outside it at the smaller size.
        if (w == 1280) {
            // At two thirds scale the stick covers roughly 53 to 267 pixels, so a press at 400
            // misses it.
            Tap({400.f, 400.f});
            EXPECT_EQ(input().leftStick(), Vector2(0.f, 0.f));
            Lift();
        }
    }
}

}  // namespace
