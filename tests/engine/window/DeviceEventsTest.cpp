// Device events pushed through SDL (no display) reach the device state, the fields and the hooks.
#include <gtest/gtest.h>

#include "engine/core/Input.h"
#include "engine/haptics/Haptics.h"
#include "engine/haptics/RecordingHapticBackend.h"
#include "engine/ui/InputField.h"
#include "engine/window/DeviceEvents.h"
#include "support/EngineFixture.h"
#include "support/VirtualPad.h"

namespace {

using engine::GamepadButton;
using engine::KeyCode;

// Keeps the pause values in call order, so a repeated or missing call shows up in the list.
class PauseRecorder : public engine::Behaviour {
public:
    std::vector<bool> pauses;
    void OnApplicationPause(bool paused) override { pauses.push_back(paused); }
};

class DeviceEventsTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        // The size must be in the settings before the base set-up runs, because the pointer test
        // depends on a height of 720.
        settings_.screenWidth = 1280;
        settings_.screenHeight = 720;
        EngineTest::SetUp();
        pad_ = std::make_unique<testing_support::VirtualPad>();
        // A skip returns from SetUp with devices_ still null; TearDown copes, since resetting an
        // empty pointer does nothing.
        if (!pad_->ready()) GTEST_SKIP() << "SDL events unavailable: " << SDL_GetError();
        devices_ = std::make_unique<engine::DeviceEvents>(eng());
    }
    void TearDown() override {
        // Releases in reverse order of creation: devices_ was built on the engine, so it goes
        // before the base class tears the engine down.
        devices_.reset();
        pad_.reset();
        EngineTest::TearDown();
    }
    // SDL copies the event into its queue, so the local may go out of scope. Nothing reaches the
    // engine until PumpAndStep.
    void Push(SDL_Event ev) { SDL_PushEvent(&ev); }
    void Key(SDL_Keycode k, bool down) {
        SDL_Event ev{};
        ev.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        ev.key.keysym.sym = k;
        Push(ev);
    }
    void Window(SDL_WindowEventID what) {
        SDL_Event ev{};
        ev.type = SDL_WINDOWEVENT;
        ev.window.event = what;
        Push(ev);
    }
    // Hands the queued events to the device layer first, then runs a frame, so tests look at the
    // state after both.
    void PumpAndStep() {
        testing_support::VirtualPad::Pump(*devices_);
        Step();
    }

    std::unique_ptr<testing_support::VirtualPad> pad_;
    std::unique_ptr<engine::DeviceEvents> devices_;
};

TEST_F(DeviceEventsTest, KeysAndPointerReachTheDeviceStateScaledToDrawablePixels) {
    devices_->SetPixelScale(2.f, 2.f);  // a dense screen: 640x360 points drawn as 1280x720 pixels
    Key(SDLK_w, true);
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = 100;
    move.motion.y = 10;
    Push(move);
    PumpAndStep();
    EXPECT_TRUE(input().GetKey(KeyCode::W));
    EXPECT_TRUE(input().GetKeyDown(KeyCode::W));
    // Scaling gives x = 100 * 2 = 200. For y, 10 * 2 = 20 pixels from the top becomes 720 - 20 =
    // 700 from the bottom.
    EXPECT_FLOAT_EQ(input().mousePosition().x, 200.f);
    EXPECT_FLOAT_EQ(input().mousePosition().y, 700.f) << "window y 10 is near the top, y up";
    Key(SDLK_w, false);
    PumpAndStep();
    EXPECT_FALSE(input().GetKey(KeyCode::W));
}

TEST_F(DeviceEventsTest, MinimiseAndRestoreRaiseThePauseHookOnce) {
    auto* go = engine::GameObject::Create("Watcher");
    auto* rec = go->AddComponent<PauseRecorder>();
    Window(SDL_WINDOWEVENT_MINIMIZED);
    // The second event repeats a state already reached and must not add another true to the
    // recorder.
    Window(SDL_WINDOWEVENT_MINIMIZED);
    PumpAndStep();
    EXPECT_TRUE(devices_->minimised());
    Window(SDL_WINDOWEVENT_RESTORED);
    PumpAndStep();
    EXPECT_EQ(rec->pauses, (std::vector<bool>{true, false}));
    EXPECT_FALSE(devices_->minimised());
}

TEST_F(DeviceEventsTest, TypingReachesTheFocusedFieldOnly) {
    auto* a = engine::GameObject::Create("Field A")->AddComponent<engine::InputField>();
    auto* b = engine::GameObject::Create("Field B")->AddComponent<engine::InputField>();
    std::vector<std::string> changes;
    a->onValueChanged.AddListener([&](std::string s) { changes.push_back(s); });
    a->ActivateInputField();
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::snprintf(text.text.text, sizeof text.text.text, "12");
    Push(text);
    // Queued behind the text, so the field sees "1", "12" and then the deletion back to "1" within
    // a single pump.
    Key(SDLK_BACKSPACE, true);
    PumpAndStep();
    EXPECT_EQ(a->text(), "1");
    EXPECT_EQ(b->text(), "");
    EXPECT_EQ(changes, (std::vector<std::string>{"1", "12", "1"})) << "one change per character";
    a->DeactivateInputField();
    // The same text event is sent again, so the lost focus is what makes the difference.
    Push(text);
    PumpAndStep();
    EXPECT_EQ(a->text(), "1") << "no focus, no typing";
}

TEST_F(DeviceEventsTest, APadPluggedInLaterDrivesSticksButtonsAndRumble) {
    // Opening controllers while none is attached must not prevent a later one from being picked up
    // through events.
    devices_->OpenControllers();
    PumpAndStep();
    EXPECT_FALSE(input().gamepadConnected());
    ASSERT_TRUE(pad_->Attach()) << SDL_GetError();
    PumpAndStep();
    ASSERT_TRUE(input().gamepadConnected());
    EXPECT_GE(devices_->rumblePad(), 0);

    // 32767 is the top of SDL's axis range, so a full push should read as 1 within the tolerance.
    pad_->SetAxis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    pad_->SetAxis(SDL_CONTROLLER_AXIS_LEFTY, -32767);  // pushed away from the player: SDL's up is negative
    pad_->SetAxis(SDL_CONTROLLER_AXIS_RIGHTX, 32767);
    pad_->SetButton(SDL_CONTROLLER_BUTTON_A, true);
    pad_->SetButton(SDL_CONTROLLER_BUTTON_Y, true);
    // SDL gathers joystick changes when it updates, so this comes before the queue is pumped.
    SDL_JoystickUpdate();
    PumpAndStep();
    EXPECT_NEAR(input().leftStick().x, 1.f, 1e-3f);
    EXPECT_NEAR(input().leftStick().y, 1.f, 1e-3f) << "y turned up";
    EXPECT_NEAR(input().rightStick().x, 1.f, 1e-3f);
    EXPECT_GT(input().GetAxis("Mouse X"), 0.f) << "the right stick turns the view as a drag does";
    EXPECT_TRUE(input().GetGamepadButtonDown(GamepadButton::South));
    EXPECT_TRUE(input().GetGamepadButton(GamepadButton::North));
    EXPECT_FALSE(input().GetGamepadButton(GamepadButton::East));

    engine::Haptics::HeavyImpact();
    ASSERT_FALSE(pad_->rumbles().empty()) << "the pad in use rumbles";
    // The two motor strengths are summed, so rumble on either one is enough.
    EXPECT_GT(pad_->rumbles().back().low + pad_->rumbles().back().high, 0);

    pad_->Detach();
    PumpAndStep();
    EXPECT_FALSE(input().gamepadConnected());
    EXPECT_FALSE(input().GetGamepadButton(GamepadButton::South)) << "a pulled pad leaves nothing held";
    // With the pad gone, -1 stands for no pad to rumble.
    EXPECT_EQ(devices_->rumblePad(), -1);
    engine::Haptics::HeavyImpact();  // goes back to the recorder, not the missing pad
    EXPECT_NE(engine::HapticsSystem::Current().recorder(), nullptr);
}

}  // namespace
