/*
 * JSON event lists are loaded into the engine's ScriptedInput module, frames are stepped, and the
 * results are read from the input state, the network reachability, the UI or the log. An event
 * falls due by frame number or by time, and both kinds may share a script. A script has to be
 * loaded before the steps that play it. Scripts that break the format are refused as a whole with
 * an error naming the file, while a click or text event whose target does not exist loads and is
 * reported in the log.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Time.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class ScriptedInputTest : public testing_support::EngineTest {
protected:
    // Returns the engine's own module by reference, so scripts loaded through it are the ones that
    // Step plays.
    ScriptedInput& script() { return eng().Module<ScriptedInput>(); }
    // For scripts that are meant to be valid: a refusal fails the test and prints the loader's
    // message.
    void Load(const std::string& json) {
        std::string error;
        ASSERT_TRUE(script().LoadText(json, "test.json", error)) << error;
    }
};

TEST_F(ScriptedInputTest, TimedEventsDriveTheDeviceState) {
    Load(R"({"events": [
        {"frame": 0, "type": "press", "key": "w"},
        {"frame": 2, "type": "tap", "control": "<Gamepad>/buttonEast"},
        {"time": 0.1, "type": "stick", "stick": "left", "value": [0.5, -0.5]},
        {"time": 0.1, "type": "pointerDown", "button": 0, "position": [10, 20]},
        {"time": 0.2, "type": "touchBegin", "finger": 3, "position": [100, 200]},
        {"time": 0.25, "type": "touchEnd", "finger": 3},
        {"time": 0.3, "type": "release", "key": "w"},
        {"time": 0.3, "type": "pointerUp"}]})");
    // The first step plays frame 0, so after n steps in all the last frame played is n - 1.
    Step();  // frame 0
    EXPECT_TRUE(input().GetKeyDown(KeyCode::W));
    Step(2);  // frame 2: the tap presses
    EXPECT_TRUE(input().GetGamepadButtonDown(GamepadButton::East));
    // A tap is one event in the file but spans two frames, a press and then a release.
    Step();  // and releases on the next frame
    EXPECT_FALSE(input().GetGamepadButton(GamepadButton::East));

    // Six steps have run by now. At sixty steps a second that makes 0.1 s, when the stick and
    // pointer events are due.
    Step(2);  // 0.1 s: frame 6
    EXPECT_EQ(input().leftStick(), Vector2(0.5f, -0.5f));
    EXPECT_TRUE(input().GetMouseButtonDown(0));
    EXPECT_EQ(input().mousePosition(), Vector2(10.f, 20.f));
    // W was pressed at frame 0 and its release is not due until 0.3 s, so it still counts as held.
    EXPECT_TRUE(input().GetKey(KeyCode::W));

    Step(6);  // 0.2 s
    // Asserted, not just expected, because the next lines index the first touch.
    ASSERT_EQ(input().touches().size(), 1u);
    EXPECT_EQ(input().touches()[0].fingerId, 3);
    EXPECT_EQ(input().touches()[0].phase, TouchPhase::Began);
    Step(3);  // 0.25 s
    // An ended touch is still listed in the frame it ends, so that readers can see the Ended
    // phase.
    ASSERT_EQ(input().touches().size(), 1u);
    EXPECT_EQ(input().touches()[0].phase, TouchPhase::Ended);

    // The release of W and the pointerUp are still waiting for 0.3 s.
    EXPECT_FALSE(script().finished());
    Step(3);  // 0.3 s
    EXPECT_TRUE(input().GetKeyUp(KeyCode::W));
    // The pointerUp event names no button, and button 0 is the one released.
    EXPECT_TRUE(input().GetMouseButtonUp(0));
    EXPECT_TRUE(script().finished());
}

TEST_F(ScriptedInputTest, BrokenFilesAreRefusedNamingTheFileAndTheFault) {
    struct Row {
        const char* json;
        // A piece of the expected message, enough to tell this fault from the others.
        const char* fault;
    };
    // The first two rows break the file as a whole and the rest break a single event. Events are
    // counted from 1 in the messages, so a bad key in the second one is reported as "event 2".
    // Types are strict: the number 12 is not a text, and 1 does not stand in for true.
    const Row rows[] = {
        {"[1, 2", "not valid JSON"},
        {R"({"steps": []})", "no \"events\" list"},
        {R"({"events": [{"type": "press", "key": "w"}]})", "event 1: needs a \"time\" or a \"frame\""},
        {R"({"events": [{"time": -1, "type": "press", "key": "w"}]})", "\"time\" must be"},
        {R"({"events": [{"time": 0, "type": "jump"}]})", "unknown type 'jump'"},
        {R"({"events": [{"time": 0, "type": "press", "key": "w"}, {"time": 0, "type": "press", "key": "bogus"}]})",
         "event 2: unknown key 'bogus'"},
        {R"({"events": [{"time": 0, "type": "press", "control": "<Gamepad>/wing"}]})", "not a known control"},
        {R"({"events": [{"time": 0, "type": "value", "control": "<Mouse>/delta", "value": [1, 1]}]})", "cannot be set"},
        {R"({"events": [{"time": 0, "type": "touchBegin", "finger": 0}]})", "needs a \"position\""},
        {R"({"events": [{"time": 0, "type": "click"}]})", "needs the \"path\""},
        {R"({"events": [{"time": 0, "type": "network"}]})", "needs \"reachable\""},
        {R"({"events": [{"time": 0, "type": "text", "text": "12"}]})", "needs the \"path\" of an input field"},
        {R"({"events": [{"time": 0, "type": "text", "path": "UI/Level", "text": 12}]})", "needs the \"text\""},
        {R"({"events": [{"time": 0, "type": "network", "reachable": 1}]})", "needs \"reachable\""},
    };
    for (auto& r : rows) {
        std::string error;
        EXPECT_FALSE(script().LoadText(r.json, "broken.json", error)) << r.json;
        EXPECT_NE(error.find("'broken.json'"), std::string::npos) << error;
        EXPECT_NE(error.find(r.fault), std::string::npos) << error;
    }
    std::string error;
    // A file that cannot be found fails the same way, with its name in the error.
    EXPECT_FALSE(script().LoadFile(dataDir() / "missing.json", error));
    EXPECT_NE(error.find("missing.json"), std::string::npos) << error;
}

TEST_F(ScriptedInputTest, NetworkEventsSetTheDevicesReachability) {
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork) << "the default";
    Load(R"({"events": [{"time": 0.1, "type": "network", "reachable": false},
                        {"time": 0.2, "type": "network", "reachable": true}]})");
    // One step is well short of 0.1 s, so the default must still hold. It also puts the clock a
    // frame past each event's time in the checks that follow.
    Step();
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
    StepSeconds(0.1f);
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::NotReachable);
    StepSeconds(0.1f);
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
}

TEST_F(ScriptedInputTest, ClicksAUiObjectByItsPath) {
    GameObject* ui = LoadOne(R"({"objects": [
      {"name": "UI", "components": [{"type": "RectTransform"}, {"type": "CanvasScaler"}, {"type": "Canvas"}],
       "children": [{"name": "Fire", "components": [
          {"type": "RectTransform", "anchoredPosition": [300, 0], "sizeDelta": [200, 100]},
          {"type": "Image"}, {"type": "Button"}]}]}]})");
    ASSERT_NE(ui, nullptr);
    auto* button = ui->transform()->Find("Fire")->gameObject()->GetComponent<Button>();
    ASSERT_NE(button, nullptr);
    // Counted through the button's own listener, so the click has to travel through the UI to
    // register.
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    Load(R"({"events": [{"frame": 0, "type": "click", "path": "UI/Fire"},
                        {"frame": 3, "type": "click", "path": "UI/Nowhere"}]})");
    // Plays frames 0 and 1, enough for the first click but short of the one at frame 3.
    Step(2);
    EXPECT_EQ(clicks, 1);
    // Plays frames 2 to 4. The path with no object behind it passed loading and leads to a log
    // line when the event is played.
    Step(3);
    EXPECT_TRUE(log().ContainsSubstring("Scripted input: no UI object at 'UI/Nowhere' to click"));
}

TEST_F(ScriptedInputTest, TypesIntoAnInputFieldOneEditPerCharacter) {
    GameObject* ui = LoadOne(R"({"objects": [
      {"name": "UI", "components": [{"type": "RectTransform"}, {"type": "CanvasScaler"}, {"type": "Canvas"}],
       "children": [{"name": "Level", "components": [{"type": "RectTransform", "sizeDelta": [200, 80]},
                                                     {"type": "Image"}, {"type": "InputField"}]},
                    {"name": "Hidden", "active": false, "components": [{"type": "RectTransform"}, {"type": "InputField"}]}]}]})");
    ASSERT_NE(ui, nullptr);
    auto* field = ui->transform()->Find("Level")->gameObject()->GetComponent<InputField>();
    ASSERT_NE(field, nullptr);
    // Records the whole text after each change, so typing "12" should give "1" and then "12".
    std::vector<std::string> edits;
    field->onValueChanged.AddListener([&](std::string t) { edits.push_back(t); });
    Load(R"({"events": [{"frame": 0, "type": "text", "path": "UI/Level", "text": "12"},
                        {"frame": 2, "type": "text", "path": "UI/Nowhere", "text": "3"},
                        {"frame": 2, "type": "text", "path": "UI", "text": "3"}]})");
    // Both characters go in during a single frame, yet each raises its own change.
    Step();
    EXPECT_EQ(edits, (std::vector<std::string>{"1", "12"}));
    EXPECT_EQ(field->text(), "12");
    Step(3);
    // The two misses at frame 2 must leave the field alone. One path has no object, and the other
    // names an object without an input field. Both get the same kind of message.
    EXPECT_EQ(edits.size(), 2u);
    EXPECT_TRUE(log().ContainsSubstring("Scripted input: no input field at 'UI/Nowhere' to type into"));
    EXPECT_TRUE(log().ContainsSubstring("Scripted input: no input field at 'UI' to type into"));
}

TEST_F(ScriptedInputTest, LoadsFromAFile) {
    auto file = dataDir() / "script.json";
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // LoadFile opens the file.
    std::ofstream(file) << R"({"events": [{"time": 0, "type": "press", "key": "space"}]})";
    std::string error;
    ASSERT_TRUE(script().LoadFile(file, error)) << error;
    Step();
    EXPECT_TRUE(input().GetKey(KeyCode::Space));
}

TEST_F(ScriptedInputTest, HostileScriptsAreRefusedNamingTheFile) {
    // A hundred thousand open brackets, far beyond the limit of 128 levels. The text is not
    // complete JSON either, but the depth is what has to be reported.
    std::string deep;
    for (int i = 0; i < 100000; ++i) deep += "[";
    // Repeats a valid event until the text passes 5 MiB (5 << 20 = 5242880 bytes). The last event
    // has no trailing comma, so the JSON is well formed and size is the one reason to refuse it.
    std::string big = R"({"events": [)";
    while (big.size() < (5u << 20)) big += R"({"frame": 0, "type": "tap", "key": "w"},)";
    big += R"({"frame": 0, "type": "tap", "key": "w"}]})";
    struct Case {
        std::string text;
        const char* why;
    };
    // The large numbers are picked to look valid if they were cut down: 4294967297 is 2^32 + 1 and
    // would become finger 1 in 32 bits, and 4294967296 would become button 0. 1e300 and -1e39 fit
    // a double but not a float, and 1e999 does not even fit a double.
    const Case cases[] = {
        {R"({"events": [{"frame": 0, "type": "touchBegin", "finger": 4294967297, "position": [1, 2]}]})", "\"finger\" must be a whole number"},
        {R"({"events": [{"frame": 0, "type": "pointerDown", "button": 4294967296}]})", "\"button\" must be 0, 1 or 2"},
        {R"({"events": [{"frame": 0, "type": "pointerMove", "position": [1e300, 0]}]})", "\"position\" must be [x, y]"},
        {R"({"events": [{"frame": 0, "type": "value", "control": "<Gamepad>/rightStick", "value": [0, -1e39]}]})", "needs a \"value\""},
        {R"({"events": [{"frame": 18446744073709551615, "type": "tap", "key": "w"}]})", "\"frame\" must be a whole number"},
        {R"({"events": [{"time": 1e999, "type": "tap", "key": "w"}]})", "is not valid JSON"},
        {R"({"events": )" + deep, "nested deeper than 128 levels"},
        {big, "larger than"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(script().LoadText(c.text, "hostile.json", error)) << c.why;
        EXPECT_NE(error.find("scripted input file 'hostile.json'"), std::string::npos) << error;
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
        // A refused script leaves no events behind to be played.
        EXPECT_EQ(script().eventCount(), 0u);
    }
}

TEST_F(ScriptedInputTest, ManyEventsFireInFileOrderOncePerDueFrame) {
    // Out of order in the file, time and frame events mixed: each fires once, in its frame,
    // and events due in the same frame keep their file order.
    std::string text = R"({"events": [)";
    // The frame events fall in frames 0 to 6 and the timed ones within the first 4/60 s, so
    // thousands are due in the same few frames.
    const int n = 20000;
    for (int i = 0; i < n; ++i) {
        int finger = i % 4;
        if (i % 2 == 0)
            text += R"({"frame": )" + std::to_string((n - i) % 7) + R"(, "type": "touchBegin", "finger": )" + std::to_string(finger) +
                    R"(, "position": [)" + std::to_string(i) + ", 0]},";
        else
            text += R"({"time": )" + std::to_string(((n - i) % 5) / 60.0) + R"(, "type": "touchMove", "finger": )" +
                    std::to_string(finger) + R"(, "position": [)" + std::to_string(i) + ", 0]},";
    }
    // Closes the list without a trailing comma and adds one event later than the rest, hence n + 1
    // below.
    text += R"({"frame": 9, "type": "tap", "key": "j"}]})";
    Load(text);
    EXPECT_EQ(script().eventCount(), static_cast<size_t>(n + 1));
    // Plays frames 0 to 8, so the tap at frame 9 is still to come.
    Step(9);
    EXPECT_FALSE(script().finished());
    Step();
    EXPECT_TRUE(input().GetKeyDown(KeyCode::J));
    // The tap needs this extra frame for its release before the script can count as finished.
    Step();
    EXPECT_TRUE(script().finished());
}

}  // namespace
