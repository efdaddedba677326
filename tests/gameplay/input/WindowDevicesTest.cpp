// The window's devices (SDL events, a virtual pad, on-screen controls) perform the game's actions,
// and window runs behave as headless ones where they must.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/content/Resources.h"
#include "engine/input/OnScreenButton.h"
#include "engine/window/DeviceEvents.h"
#include "gameplay/input/InputReader.h"
#include "support/EngineFixture.h"
#include "support/GameRun.h"
#include "support/VirtualPad.h"

using namespace engine;
using GameInputSpace::InputReader;

namespace {

// Joins the whole input path: SDL events are pumped into DeviceEvents, which feeds the engine's
// input, and the reader's events end up in move_, skills_ and fires_. The counters let a test tell
// one press from a repeated one.
class WindowDevicesTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        pad_ = std::make_unique<testing_support::VirtualPad>();
        // The skip returns from SetUp before devices_ and reader_ exist. TearDown still runs,
        // which is fine because resetting an empty unique_ptr does nothing.
        if (!pad_->ready()) GTEST_SKIP() << "SDL events unavailable: " << SDL_GetError();
        devices_ = std::make_unique<DeviceEvents>(eng());
        reader_ = DataAsset::CreateInstance<InputReader>();
        reader_->MoveEvent.Add([this](Vector2 v) { move_ = v; });
        reader_->UseSkillEvent.Add([this] { ++skills_; });
        reader_->FireEvent.Add([this] { ++fires_; });
    }
    void TearDown() override {
        // DeviceEvents was built on the engine and after the pad, so it goes first, while both
        // still exist.
        devices_.reset();
        pad_.reset();
        EngineTest::TearDown();
    }
    void PumpAndStep() {
        // Pumping comes before the step so that the frame sees the new events; the other way round
        // they would take effect a frame late.
        testing_support::VirtualPad::Pump(*devices_);
        Step();
    }

    std::unique_ptr<testing_support::VirtualPad> pad_;
    std::unique_ptr<DeviceEvents> devices_;
    InputReader* reader_ = nullptr;
    Vector2 move_;
    int skills_ = 0, fires_ = 0;
};

TEST_F(WindowDevicesTest, HoldingWPerformsMove) {
    // The event is zeroed and then given just a type and a key symbol, which is enough for a key
    // press here.
    SDL_Event ev{};
    ev.type = SDL_KEYDOWN;
    ev.key.keysym.sym = SDLK_w;
    SDL_PushEvent(&ev);
    PumpAndStep();
    EXPECT_NEAR(move_.y, 1.f, 1e-3f);
    EXPECT_NEAR(move_.x, 0.f, 1e-3f);
}

TEST_F(WindowDevicesTest, ThePadsLeftStickAndSouthButtonPerformMoveAndUseSkill) {
    // Controllers are opened before the pad is attached, so the pad arrives as one plugged in
    // during play. The first pump and step let that connection be handled before input is set.
    devices_->OpenControllers();
    ASSERT_TRUE(pad_->Attach()) << SDL_GetError();
    PumpAndStep();
    // SDL's vertical axis is negative upwards, so a nearly full -32767 must come out as a positive
    // y above 0.9.
    pad_->SetAxis(SDL_CONTROLLER_AXIS_LEFTY, -32767);
    pad_->SetButton(SDL_CONTROLLER_BUTTON_A, true);
    // The values set on the virtual pad turn into SDL events during a joystick update, so this has
    // to precede the pump.
    SDL_JoystickUpdate();
    PumpAndStep();
    EXPECT_GT(move_.y, 0.9f) << "stick pushed up moves forward";
    EXPECT_EQ(skills_, 1);
    pad_->SetButton(SDL_CONTROLLER_BUTTON_A, false);
    SDL_JoystickUpdate();
    PumpAndStep();
    // Letting go of the button must not count as another use.
    EXPECT_EQ(skills_, 1);
}

TEST_F(WindowDevicesTest, AnOnScreenButtonActsInTheFrameOfThePress) {
    LoadSnippet(R"({"objects": [{"name": "Attack", "components": [
        {"type": "OnScreenButton", "controlPath": "<Gamepad>/buttonEast", "screenPosition": [100, 100], "size": [80, 80]}]}]})");
    // Writes the pointer straight into the engine's input, with no SDL event involved. It sits
    // exactly at the button's screen position.
    input().SetPointerPosition({100, 100});
    input().SetMouseButton(0, true);
    Step();
    EXPECT_EQ(fires_, 1) << "the press frame";
    input().SetMouseButton(0, false);
    // Two steps after the release give a late or repeated shot time to show up.
    Step();
    Step();
    EXPECT_EQ(fires_, 1);
}

TEST(WindowRunTest, ARunWithNoDisplayPlaysHeadless) {
    testing_support::TempFolder dir;
    // The env prefix removes both display variables from the child process. No --headless is
    // passed, so the game has to choose that mode itself.
    auto r = testing_support::RunGameWith("env -u DISPLAY -u WAYLAND_DISPLAY ",
                                          "--frames 5 --scene BaseScene --data-dir " +
                                              testing_support::Quote((dir.path() / "data").string()));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("starting (headless)"), std::string::npos) << r.output;
    EXPECT_NE(r.Summary().find("summary: frames=5 scene=BaseScene"), std::string::npos) << r.output;
}

TEST(WindowRunTest, AScriptedFileGivesTheSameSummaryInAWindowAndHeadless) {
    if (auto why = testing_support::WindowRunsUnavailable(); !why.empty()) GTEST_SKIP() << why;
    testing_support::TempFolder dir;
    auto script = dir.path() / "input.json";
    // Two shots are expected, one from the j tap and one from the touch at (1760, 250). The d key
    // is never released, so the run ends with a move still held and the summaries are compared in
    // a state other than rest.
    std::ofstream(script) << R"({"events": [
        {"time": 0.5, "type": "tap", "key": "j"},
        {"time": 1.0, "type": "press", "key": "w"},
        {"time": 1.5, "type": "touchBegin", "finger": 0, "position": [1760, 250]},
        {"time": 1.6, "type": "touchEnd", "finger": 0},
        {"time": 2.0, "type": "release", "key": "w"},
        {"time": 2.2, "type": "press", "key": "d"}]})";
    using testing_support::Quote;
    std::string args = "--frames 150 --screen 1920x1080 --scene BaseScene --input " + Quote(script.string());
    // Each run gets its own data folder; with a shared one, the second would start from the first
    // one's saves and could differ for that reason.
    auto window = testing_support::RunGameInWindow("1920x1080", args + " --data-dir " + Quote((dir.path() / "w").string()));
    auto headless = testing_support::RunGame("--headless " + args + " --data-dir " + Quote((dir.path() / "h").string()));
    ASSERT_EQ(window.exitCode, 0) << window.output;
    ASSERT_EQ(headless.exitCode, 0) << headless.output;
    EXPECT_NE(window.output.find("starting (window)"), std::string::npos) << window.output;
    // Guards the comparison at the end, which two empty summaries would also pass.
    ASSERT_FALSE(headless.Summary().empty()) << headless.output;
    EXPECT_NE(headless.Summary().find(" fire=2"), std::string::npos) << headless.Summary();
    EXPECT_EQ(window.Summary(), headless.Summary());
}

}  // namespace
