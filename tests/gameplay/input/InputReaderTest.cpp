/*
 * Drives the input reader through injected device states and compares what it raises with expected
 * lists of text. An injector changes the keyboard or pad, one engine step lets the actions react,
 * and subscribers set up by the fixture append a line to events_. Analytics calls go to a separate
 * list, clicks_, so events and clicks can be checked independently. Both lists keep growing until
 * cleared, and the frame helper clears just the events.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/content/Resources.h"
#include "gameplay/input/InputReader.h"
#include "support/EngineFixture.h"

using namespace engine;
using GameInputSpace::InputReader;

namespace {

using Lines = std::vector<std::string>;
using Inject = std::function<void(DeviceState&)>;

// Creating the reader is enough to make it live: the tests inject input straight after SetUp
// without calling OnEnable.
class InputReaderTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        reader_ = DataAsset::CreateInstance<InputReader>();
        Listen(*reader_);
    }
    void Listen(InputReader& r) {
        // Takes the place of the reader's analytics hook, so a test sees each click without an
        // analytics service.
        r.sendAnalytics = [this](std::string_view e) { clicks_.emplace_back(e); };
        // Two fixed decimals turn vectors into stable text that can be compared exactly, such as
        // "0.00,1.00".
        auto vec = [](Vector2 v) { return fmt::format("{:.2f},{:.2f}", v.x, v.y); };
        r.MoveEvent.Add([this, vec](Vector2 v) { events_.push_back("Move " + vec(v)); });
        r.LookEvent.Add([this, vec](Vector2 v) { events_.push_back("Look " + vec(v)); });
        r.FireEvent.Add([this] { events_.push_back("Fire"); });
        r.JumpEvent.Add([this] { events_.push_back("Jump"); });
        r.SwitchEvent.Add([this] { events_.push_back("Switch"); });
        r.UseSkillEvent.Add([this] { events_.push_back("UseSkill"); });
    }
    // Injects, steps one frame, and returns what the frame raised.
    Lines Frame(const Inject& inject) {
        // Clearing first limits the result to this frame. clicks_ is left alone, so clicks add up
        // over several frames.
        events_.clear();
        inject(input());
        Step();
        return events_;
    }

    InputReader* reader_ = nullptr;
    Lines events_, clicks_;
};

// The injectors capture their arguments by value, so they can be stored in a table and run later,
// when the device state is at hand.
Inject Key(KeyCode k, bool down) { return [=](DeviceState& d) { d.SetKey(k, down); }; }
Inject Pad(GamepadButton b, bool down) { return [=](DeviceState& d) { d.SetGamepadButton(b, down); }; }
Inject Stick(bool left, Vector2 v) {
    return [=](DeviceState& d) { left ? d.SetLeftStick(v) : d.SetRightStick(v); };
}

// One control taken through press, hold and release. The click count covers the whole cycle.
struct BindingCase {
    const char* binding;
    Inject press, release;
    Lines onPress, onRelease;
    int clicks;
};

TEST_F(InputReaderTest, EachBindingRaisesItsEventsAndClicks) {
    // Pressing raises the same Move line twice in one frame, once for started and once for
    // performed, hence the doubled entry in up.
    const Lines up{"Move 0.00,1.00", "Move 0.00,1.00"}, stop{"Move 0.00,0.00"};
    const std::vector<BindingCase> cases = {
        // Move acts on started, performed and canceled; the cancel carries zero.
        {"<Gamepad>/leftStick", Stick(true, {0.f, 1.f}), Stick(true, {}), up, stop, 0},
        {"<Keyboard>/w", Key(KeyCode::W, true), Key(KeyCode::W, false), up, stop, 0},
        {"<Keyboard>/s", Key(KeyCode::S, true), Key(KeyCode::S, false), {"Move 0.00,-1.00", "Move 0.00,-1.00"}, stop, 0},
        {"<Keyboard>/a", Key(KeyCode::A, true), Key(KeyCode::A, false), {"Move -1.00,0.00", "Move -1.00,0.00"}, stop, 0},
        {"<Keyboard>/d", Key(KeyCode::D, true), Key(KeyCode::D, false), {"Move 1.00,0.00", "Move 1.00,0.00"}, stop, 0},
        // Buttons act on performed only, each press clicking once; releases are quiet.
        {"<Keyboard>/j", Key(KeyCode::J, true), Key(KeyCode::J, false), {"Fire"}, {}, 1},
        {"<Gamepad>/buttonEast", Pad(GamepadButton::East, true), Pad(GamepadButton::East, false), {"Fire"}, {}, 1},
        {"<Keyboard>/space", Key(KeyCode::Space, true), Key(KeyCode::Space, false), {"Jump"}, {}, 1},
        {"<Gamepad>/buttonNorth", Pad(GamepadButton::North, true), Pad(GamepadButton::North, false), {"Jump"}, {}, 1},
        // Look acts on performed values only.
        {"<Gamepad>/rightStick", Stick(false, {1.f, 0.f}), Stick(false, {}), {"Look 1.00,0.00"}, {}, 0},
        {"<Gamepad>/buttonWest", Pad(GamepadButton::West, true), Pad(GamepadButton::West, false), {"Switch"}, {}, 1},
        {"<Keyboard>/i", Key(KeyCode::I, true), Key(KeyCode::I, false), {"Switch"}, {}, 1},
        {"<Gamepad>/buttonSouth", Pad(GamepadButton::South, true), Pad(GamepadButton::South, false), {"UseSkill"}, {}, 1},
        {"<Keyboard>/u", Key(KeyCode::U, true), Key(KeyCode::U, false), {"UseSkill"}, {}, 1},
    };
    // Each case releases its control before the next begins, so controls that share an action do
    // not overlap.
    for (auto& c : cases) {
        SCOPED_TRACE(c.binding);
        clicks_.clear();
        EXPECT_EQ(Frame(c.press), c.onPress);
        EXPECT_TRUE(Frame([](DeviceState&) {}).empty()) << "holding raises nothing";
        EXPECT_EQ(Frame(c.release), c.onRelease);
        // Builds a list of that many "user_click" entries; a count of 0 gives an empty list, which
        // proves that sticks and movement keys send none.
        EXPECT_EQ(clicks_, Lines(c.clicks, "user_click"));
    }
}

// The stick swings from right to down without passing through the centre, and that still counts as
// a new performed value. Its return to the centre is a cancel, which Look ignores.
TEST_F(InputReaderTest, LookRaisesOnEveryPerformedChange) {
    EXPECT_EQ(Frame(Stick(false, {1.f, 0.f})), Lines{"Look 1.00,0.00"});
    EXPECT_EQ(Frame(Stick(false, {0.f, -1.f})), Lines{"Look 0.00,-1.00"});
    EXPECT_TRUE(Frame(Stick(false, {})).empty());
}

// A second registration would show as two Fire lines and two clicks for one press.
TEST_F(InputReaderTest, EnablingAgainKeepsOneGameInputAndOneRegistration) {
    auto* first = reader_->gameInput();
    reader_->OnEnable();
    reader_->OnEnable();
    EXPECT_EQ(reader_->gameInput(), first);
    EXPECT_EQ(Frame(Key(KeyCode::J, true)), Lines{"Fire"});
    EXPECT_EQ(clicks_, Lines{"user_click"});
}

TEST_F(InputReaderTest, DisabledReaderRaisesNothingUntilEnabledAgain) {
    Frame(Key(KeyCode::W, true));
    // Drops the Move lines of the key press, so what follows is purely what OnDisable raises by
    // itself.
    events_.clear();
    reader_->OnDisable();
    EXPECT_EQ(events_, Lines{"Move 0.00,0.00"}) << "a held move is stopped, not left running";
    EXPECT_TRUE(Frame(Key(KeyCode::J, true)).empty());
    EXPECT_TRUE(Frame(Key(KeyCode::J, false)).empty());
    // The w key is let go while the reader is disabled, so no movement is held when it is enabled
    // again.
    EXPECT_TRUE(Frame(Key(KeyCode::W, false)).empty());
    EXPECT_TRUE(clicks_.empty());
    reader_->OnEnable();
    EXPECT_EQ(Frame(Key(KeyCode::J, true)), Lines{"Fire"});
}

// The new reader has an analytics hook but no event subscribers. The fixture's reader is disabled,
// so the bare one alone handles the press.
TEST_F(InputReaderTest, APressClicksEvenWithNoSubscriber) {
    auto* bare = DataAsset::CreateInstance<InputReader>();
    Lines sent;
    bare->sendAnalytics = [&](std::string_view e) { sent.emplace_back(e); };
    reader_->OnDisable();
    Frame(Pad(GamepadButton::South, true));
    EXPECT_EQ(sent, Lines{"user_click"});
}

// The loaded asset arrives already enabled, and loading it again returns the same object, so users
// of the asset share one reader and its subscribers.
TEST_F(InputReaderTest, LoadsAsTheDataAsset) {
    auto* loaded = Resources::Load<InputReader>("InputReader");
    ASSERT_NE(loaded, nullptr);
    EXPECT_NE(loaded->gameInput(), nullptr);
    EXPECT_TRUE(loaded->gameInput()->GamePlay().enabled());
    EXPECT_EQ(Resources::Load<InputReader>("InputReader"), loaded);
}

}  // namespace
