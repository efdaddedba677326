/*
 * Drives input actions from JSON documents through simulated device state and checks the started,
 * performed and canceled events they raise. OneAction and Bind write the document, Build loads it
 * and attaches recorders, and Frame injects a device change, steps the engine and returns what was
 * raised as short texts such as "S 1.00". An action must be enabled before it reacts, and a change
 * is noticed at the next step. The later tests cover enabling, filters, lookups, faulty documents
 * and lifetime.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/InputActionAsset.h"
#include "engine/input/InputSystem.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// One action "Act" of the given type bound to the given bindings (JSON objects).
std::string OneAction(const std::string& type, const std::string& expected, bool initialStateCheck,
                      const std::string& bindings) {
    // Braces are doubled because fmt reads single ones as placeholders. The bindings are pasted in
    // unchanged, so several must already be joined with commas.
    return fmt::format(R"({{"name": "Test", "maps": [{{"name": "Map", "id": "m1",
        "actions": [{{"name": "Act", "type": "{}", "id": "a1", "expectedControlType": "{}",
                      "processors": "", "interactions": "", "initialStateCheck": {}}}],
        "bindings": [{}]}}], "controlSchemes": []}})",
                       type, expected, initialStateCheck ? "true" : "false", bindings);
}

std::string Bind(const std::string& path) {
    return fmt::format(R"({{"name": "", "id": "", "path": "{}", "interactions": "", "processors": "", "groups": "",
        "action": "Act", "isComposite": false, "isPartOfComposite": false}})",
                       path);
}

// The composite entry comes first, followed by its four parts. The entries leave out keys such as
// id and groups that Bind writes, so the loader must accept both forms.
const std::string kWasd = R"(
    {"name": "WASD", "path": "2DVector", "action": "Act", "isComposite": true, "isPartOfComposite": false},
    {"name": "up", "path": "<Keyboard>/w", "action": "Act", "isComposite": false, "isPartOfComposite": true},
    {"name": "down", "path": "<Keyboard>/s", "action": "Act", "isComposite": false, "isPartOfComposite": true},
    {"name": "left", "path": "<Keyboard>/a", "action": "Act", "isComposite": false, "isPartOfComposite": true},
    {"name": "right", "path": "<Keyboard>/d", "action": "Act", "isComposite": false, "isPartOfComposite": true})";

class InputActionTest : public testing_support::EngineTest {
protected:
    // Can be called again within a test: the new asset replaces the old one. action_ points into
    // asset_, so it is valid only as long as that asset lives.
    void Build(const std::string& json) {
        asset_ = InputActionAsset::FromJson(json, "test");
        action_ = asset_->FindAction("Act", true);
        auto record = [this](const char* tag) {
            return [this, tag](const InputAction::CallbackContext& c) {
                std::string v;
                // One recorder serves both value types. Reading a Vector2 from a button throws
                // invalid_argument, and the float is read instead; hence "P 0.00,1.00" for a
                // vector and "P 1.00" for a button.
                try {
                    Vector2 x = c.ReadValue<Vector2>();
                    v = fmt::format("{:.2f},{:.2f}", x.x, x.y);
                } catch (const std::invalid_argument&) {
                    v = fmt::format("{:.2f}", c.ReadValue<float>());
                }
                events_.push_back(std::string(tag) + " " + v);
            };
        };
        action_->started.Add(record("S"));
        action_->performed.Add(record("P"));
        action_->canceled.Add(record("C"));
    }
    // Applies `inject`, steps a frame and returns the events it raised.
    std::vector<std::string> Frame(const std::function<void(DeviceState&)>& inject) {
        events_.clear();
        inject(input());
        Step();
        return events_;
    }

    std::unique_ptr<InputActionAsset> asset_;
    InputAction* action_ = nullptr;
    std::vector<std::string> events_;
};

using Events = std::vector<std::string>;
using Inject = std::function<void(DeviceState&)>;

// One document and a script of frames, each with a device change and the exact events it must
// raise; an empty list means the frame is silent.
struct PhaseCase {
    const char* name;
    std::string json;
    std::vector<std::pair<Inject, Events>> frames;
};

// These helpers capture their arguments by value, because the change is applied later, when Frame
// calls it.
Inject Key(KeyCode k, bool down) { return [=](DeviceState& d) { d.SetKey(k, down); }; }
Inject Pad(GamepadButton b, bool down) { return [=](DeviceState& d) { d.SetGamepadButton(b, down); }; }
Inject Left(float x, float y) { return [=](DeviceState& d) { d.SetLeftStick({x, y}); }; }
Inject Nothing() { return [](DeviceState&) {}; }

// Stick figures follow the dead zone, which fits bounds of 0.125 and 0.925: 0.3 reads (0.3 -
// 0.125) / 0.8 = 0.22, enough to start a button but not to perform it, while 0.8 reads 0.84 and
// performs. In the WASD case W and D give 1 / sqrt(2) = 0.71 on both axes, and adding S cancels W,
// leaving 1.00,0.00. In the last case the stick at 0.50 loses to W at full length and takes over
// again on its release, as a further P rather than a new S.
TEST_F(InputActionTest, PhasesPerBindingFollowTheActionType) {
    const std::vector<PhaseCase> cases = {
        {"key button: press starts and performs, hold is quiet, release cancels",
         OneAction("Button", "Button", false, Bind("<Keyboard>/j")),
         {{Key(KeyCode::J, true), {"S 1.00", "P 1.00"}}, {Nothing(), {}}, {Key(KeyCode::J, false), {"C 0.00"}}}},
        {"gamepad button",
         OneAction("Button", "Button", false, Bind("<Gamepad>/buttonEast")),
         {{Pad(GamepadButton::East, true), {"S 1.00", "P 1.00"}}, {Pad(GamepadButton::East, false), {"C 0.00"}}}},
        {"stick axis as a button only performs past the press point",
         OneAction("Button", "Button", false, Bind("<Gamepad>/leftStick/x")),
         {{Left(0.3f, 0.f), {"S 0.22"}}, {Left(0.8f, 0.f), {"P 0.84"}}, {Left(0.f, 0.f), {"C 0.00"}}}},
        {"stick value: leaves zero, changes, returns to zero",
         OneAction("Value", "Vector2", true, Bind("<Gamepad>/leftStick")),
         {{Left(0.f, 1.f), {"S 0.00,1.00", "P 0.00,1.00"}},
          {Nothing(), {}},
          {Left(-1.f, 0.f), {"P -1.00,0.00"}},
          {Left(0.f, 0.f), {"C 0.00,0.00"}}}},
        {"pass-through performs on every change, zero included",
         OneAction("PassThrough", "Vector2", false, Bind("<Gamepad>/leftStick")),
         {{Left(1.f, 0.f), {"P 1.00,0.00"}}, {Left(0.f, 0.f), {"P 0.00,0.00"}}, {Nothing(), {}}}},
        {"WASD composite: one key, a diagonal normalised, all released",
         OneAction("Value", "Vector2", true, kWasd),
         {{Key(KeyCode::W, true), {"S 0.00,1.00", "P 0.00,1.00"}},
          {Key(KeyCode::D, true), {"P 0.71,0.71"}},
          {Key(KeyCode::S, true), {"P 1.00,0.00"}},
          {[](DeviceState& d) { d.SetKey(KeyCode::W, false); d.SetKey(KeyCode::S, false); d.SetKey(KeyCode::D, false); },
           {"C 0.00,0.00"}}}},
        {"several bindings: the most actuated drives",
         OneAction("Value", "Vector2", true, Bind("<Gamepad>/leftStick") + "," + kWasd),
         {{Left(0.525f, 0.f), {"S 0.50,0.00", "P 0.50,0.00"}},
          {Key(KeyCode::W, true), {"P 0.00,1.00"}},
          {Key(KeyCode::W, false), {"P 0.50,0.00"}},
          {Left(0.f, 0.f), {"C 0.00,0.00"}}}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        Build(c.json);
        asset_->Enable();
        int frame = 0;
        for (auto& [inject, expected] : c.frames) {
            SCOPED_TRACE("frame " + std::to_string(frame++));
            EXPECT_EQ(Frame(inject), expected);
        }
        // The asset goes before the input is reset, so that letting go of the controls has no
        // action to report to. The extra step then lets the next case start from neutral devices.
        asset_.reset();
        input() = DeviceState{};
        Step();
    }
}

// Reads the value directly instead of through events. In the last row the length is 0.8485,
// rescaled to (0.8485 - 0.125) / 0.8 = 0.904, and its share on each axis is 0.904 * 0.7071 =
// 0.6395. Treating the axes separately would give 0.594 instead.
TEST_F(InputActionTest, StickRadialDeadZone) {
    Build(OneAction("Value", "Vector2", true, Bind("<Gamepad>/leftStick")));
    asset_->Enable();
    struct Row {
        Vector2 raw;
        Vector2 read;
    };
    const Row rows[] = {
        {{0.1f, 0.f}, {0.f, 0.f}},        // inside the dead zone
        {{0.f, -0.124f}, {0.f, 0.f}},     // just inside
        {{0.525f, 0.f}, {0.5f, 0.f}},     // rescaled between the bounds
        {{0.f, 0.95f}, {0.f, 1.f}},       // past the outer bound
        {{0.6f, 0.6f}, {0.6395f, 0.6395f}},  // radial: the length is rescaled, the direction kept
    };
    for (auto& r : rows) {
        input().SetLeftStick(r.raw);
        Step();
        Vector2 v = action_->ReadValue<Vector2>();
        EXPECT_NEAR(v.x, r.read.x, 1e-3) << r.raw.x << "," << r.raw.y;
        EXPECT_NEAR(v.y, r.read.y, 1e-3) << r.raw.x << "," << r.raw.y;
    }
}

TEST_F(InputActionTest, EnablingRepeatedlyGivesOneEventPerPress) {
    Build(OneAction("Button", "Button", false, Bind("<Keyboard>/j")));
    asset_->Enable();
    asset_->Enable();
    // The map is already enabled through its asset; a third subscription would show up as repeated
    // events in the list below.
    asset_->FindActionMap("Map")->Enable();
    EXPECT_EQ(Frame(Key(KeyCode::J, true)), (Events{"S 1.00", "P 1.00"}));
}

TEST_F(InputActionTest, DisabledMapRaisesNothingAndCancelsWhatWasHeld) {
    Build(OneAction("Value", "Vector2", true, kWasd));
    asset_->Enable();
    Frame(Key(KeyCode::W, true));
    // Frame clears the list at its start, so the events of the press are still in it and would
    // hide what Disable raises.
    events_.clear();
    // The cancel comes from Disable itself, with no step in between.
    asset_->Disable();
    EXPECT_EQ(events_, (Events{"C 0.00,0.00"}));
    EXPECT_EQ(action_->phase(), InputActionPhase::Disabled);
    // Neither a new press nor the release of the key held since before the disabling may raise
    // anything.
    EXPECT_TRUE(Frame(Key(KeyCode::D, true)).empty());
    EXPECT_TRUE(Frame(Key(KeyCode::W, false)).empty());
}

TEST_F(InputActionTest, InitialStateCheckDecidesWhetherAHeldControlActsAtEnable) {
    // A value action with the check performs for a key already held.
    Build(OneAction("Value", "Vector2", true, kWasd));
    input().SetKey(KeyCode::W, true);
    // This step makes the key count as held before the action is enabled, rather than as pressed
    // afterwards.
    Step();
    asset_->Enable();
    EXPECT_EQ(Frame(Nothing()), (Events{"S 0.00,1.00", "P 0.00,1.00"}));

    // A button without it waits for the control to change: release is quiet, the next press acts.
    Build(OneAction("Button", "Button", false, Bind("<Keyboard>/j")));
    input().SetKey(KeyCode::J, true);
    Step();
    asset_->Enable();
    EXPECT_TRUE(Frame(Nothing()).empty());
    EXPECT_TRUE(Frame(Key(KeyCode::J, false)).empty());
    EXPECT_EQ(Frame(Key(KeyCode::J, true)), (Events{"S 1.00", "P 1.00"}));
}

TEST_F(InputActionTest, LookupsNameWhatIsMissing) {
    Build(OneAction("Button", "Button", false, Bind("<Keyboard>/j")));
    // The path form is "map/action", and the lower-case "act" still finds "Act". The next line
    // looks the action up by its id.
    EXPECT_EQ(asset_->FindAction("Map/act"), action_);
    EXPECT_EQ(asset_->FindAction("a1"), action_);
    // Without the second argument a missing action is null; with true it throws and names what was
    // asked for.
    EXPECT_EQ(asset_->FindAction("Nope"), nullptr);
    try {
        asset_->FindAction("Nope", true);
        FAIL() << "no error";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("'Nope'"), std::string::npos) << e.what();
    }
    try {
        asset_->FindActionMap("Other", true);
        FAIL() << "no error";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("'Other'"), std::string::npos) << e.what();
    }
    EXPECT_THROW(asset_->FindActionMap("Map")->FindAction("Gone", true), std::invalid_argument);
}

// The message must name both the source passed to FromJson and the fault, so that a broken file
// can be found from the log.
TEST_F(InputActionTest, BrokenDocumentsAreRejectedWithTheirFault) {
    struct Row {
        std::string json;
        const char* fault;
    };
    const Row rows[] = {
        {"{not json", "not valid JSON"},
        {R"({"name": "X"})", "\"maps\""},
        {OneAction("Toggle", "Button", false, Bind("<Keyboard>/j")), "unknown type 'Toggle'"},
        {R"({"maps": [{"name": "M", "actions": [{"name": "A"}, {"name": "A"}]}]})", "appears twice"},
    };
    for (auto& r : rows) {
        try {
            InputActionAsset::FromJson(r.json, "broken.json");
            // Unlike FAIL, this does not leave the test, so the remaining rows are still tried.
            ADD_FAILURE() << "accepted: " << r.json;
        } catch (const std::invalid_argument& e) {
            std::string what = e.what();
            EXPECT_NE(what.find("broken.json"), std::string::npos) << what;
            EXPECT_NE(what.find(r.fault), std::string::npos) << what;
        }
    }
}

TEST_F(InputActionTest, UnknownControlsAreIgnoredWithAWarning) {
    Build(OneAction("Button", "Button", false, Bind("<Keyboard>/nokey") + "," + Bind("<Keyboard>/j")));
    // The warning is given while the document is being loaded, before the action is enabled. The
    // second binding of the same action keeps working.
    EXPECT_TRUE(log().ContainsSubstring("'<Keyboard>/nokey'"));
    asset_->Enable();
    EXPECT_EQ(Frame(Key(KeyCode::J, true)), (Events{"S 1.00", "P 1.00"}));
}

TEST_F(InputActionTest, ReadingTheWrongValueTypeThrows) {
    Build(OneAction("Value", "Vector2", true, kWasd));
    // The recorder in Build relies on this exception type to tell vectors from floats. The action
    // is not enabled here, so reading does not depend on that.
    EXPECT_THROW(action_->ReadValue<float>(), std::invalid_argument);
    EXPECT_NO_THROW(action_->ReadValue<Vector2>());
}

TEST_F(InputActionTest, AThrowingCallbackIsLoggedAndTheActionGoesOn) {
    Build(OneAction("Button", "Button", false, Bind("<Keyboard>/j")));
    // Added after the recorder from Build, so the press is recorded before the exception is
    // thrown.
    action_->performed.Add([](const InputAction::CallbackContext&) { throw std::runtime_error("boom"); });
    asset_->Enable();
    Frame(Key(KeyCode::J, true));
    EXPECT_TRUE(log().ContainsSubstring("input action 'Act'"));
    EXPECT_TRUE(log().ContainsSubstring("boom"));
    // The release still arrives as a cancel, so the exception did not leave the action stuck in
    // its pressed state.
    EXPECT_EQ(Frame(Key(KeyCode::J, false)), (Events{"C 0.00"}));
}

TEST_F(InputActionTest, MaskAndDeviceFiltersLimitTheBindings) {
    Build(OneAction("Button", "Button", false, Bind("<Keyboard>/j") + "," + Bind("<Gamepad>/buttonEast")));
    // Allows gamepads alone, so the J binding is passed over although the map is enabled. J stays
    // down from here to the end of the test.
    asset_->SetDevices(std::vector<std::string>{"Gamepad"});
    asset_->Enable();
    EXPECT_TRUE(Frame(Key(KeyCode::J, true)).empty());
    EXPECT_EQ(Frame(Pad(GamepadButton::East, true)), (Events{"S 1.00", "P 1.00"}));
    EXPECT_EQ(Frame(Pad(GamepadButton::East, false)), (Events{"C 0.00"}));
    InputAction* found = nullptr;
    InputBinding mask;
    mask.path = "<Gamepad>/buttonEast";
    // Bindings are counted from 0, so the gamepad button is number 1. The action that owns it is
    // returned through found.
    EXPECT_EQ(asset_->FindBinding(mask, found), 1);
    EXPECT_EQ(found, action_);
    // Changing the filters of an enabled map takes effect at the next input step: the held key
    // drives once its device is allowed, and stops once the mask leaves it out.
    asset_->SetDevices(std::vector<std::string>{"Keyboard", "Gamepad"});
    EXPECT_EQ(Frame(Nothing()), (Events{"S 1.00", "P 1.00"}));
    // The mask leaves just the gamepad button, which is up, so the action held by J is canceled.
    asset_->SetBindingMask(mask);
    EXPECT_EQ(Frame(Nothing()), (Events{"C 0.00"}));
    // An empty mask lifts the limit, and J, still down, starts the action once more.
    asset_->SetBindingMask(std::nullopt);
    EXPECT_EQ(Frame(Nothing()), (Events{"S 1.00", "P 1.00"}));
}

TEST_F(InputActionTest, AMapDestroyedWhileEnabledIsForgotten) {
    Build(OneAction("Button", "Button", false, Bind("<Keyboard>/j")));
    asset_->Enable();
    asset_.reset();
    input().SetKey(KeyCode::J, true);
    // The input system steps the maps that are enabled, so destroying one has to take it off that
    // list. Getting past this step is the whole check.
    Step();  // must not touch the freed map
    SUCCEED();
}

}  // namespace
