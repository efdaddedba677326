/*
 * Checks a JSON list of input events and replays it into the engine's device state from a hook on
 * the Dispatch phase. LoadText validates the whole list before replacing the current script, then
 * splits it into a queue by time and a queue by frame, each with its own cursor. Tick writes the
 * releases left by the previous tick, gathers the events now due from both queues and passes them
 * to Fire. Taps and clicks add to releaseNext_, which is what limits them to one frame. Since bad
 * data is refused at load, Fire uses the optional fields without checking them.
 */
#include "engine/input/ScriptedInput.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/JsonInput.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UITestDriver.h"

namespace engine {
namespace {

using nlohmann::json;

// Type is private to ScriptedInput and cannot be named here, so the table holds it as an int and
// LoadText casts it back.
struct TypeName {
    const char* name;
    int type;
};

bool ReadFloat(const json& j, float& out) {
    if (!j.is_number()) return false;
    double d = j.get<double>();
    // The range is checked while the number is still a double, because narrowing one beyond the
    // float range is undefined. On failure out keeps its old value.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
    out = static_cast<float>(d);
    return true;
}

bool ReadVector(const json& j, Vector2& out) {
    float x = 0.f, y = 0.f;
    // A bare number n is read as (n, 0), so one "value" field serves both buttons and axes (0.5)
    // and sticks ([0, 1]).
    if (ReadFloat(j, x)) {
        out = {x, 0.f};
        return true;
    }
    if (j.is_array() && j.size() == 2 && ReadFloat(j[0], x) && ReadFloat(j[1], y)) {
        out = {x, y};
        return true;
    }
    return false;
}

// A JSON whole number within [lo, hi].
bool ReadWhole(const json& j, int64_t lo, int64_t hi, int64_t& out) {
    // Large unsigned numbers are compared before the cast, since one above the int64_t maximum
    // would turn negative and slip past the upper limit. The cast of hi needs hi to be zero or
    // more, as it is in the calls here.
    if (j.is_number_unsigned()) {
        if (j.get<uint64_t>() > static_cast<uint64_t>(hi)) return false;
        out = static_cast<int64_t>(j.get<uint64_t>());
    } else if (j.is_number_integer()) {
        out = j.get<int64_t>();
    } else {
        return false;
    }
    return out >= lo && out <= hi;
}

}  // namespace

ScriptedInput::ScriptedInput(Engine& engine) : engine_(engine) {
    hook_ = engine_.AddPhaseHook(FramePhase::Dispatch, [this] { Tick(); });
}

// The hook's lambda holds a bare this, so it must be removed before the object goes away.
ScriptedInput::~ScriptedInput() { engine_.RemovePhaseHook(hook_); }

// Pending releases count as unfinished work: after a final tap fires, this stays false until the
// next Tick has let the control go. With no script loaded it is true.
bool ScriptedInput::finished() const {
    return releaseNext_.empty() && nextByTime_ == byTime_.size() && nextByFrame_ == byFrame_.size();
}

bool ScriptedInput::LoadFile(const std::filesystem::path& file, std::string& error) {
    std::string text, why;
    if (!json_input::ReadFile(file, kSmallJsonLimits, text, why)) {
        error = "scripted input file '" + file.string() + "' cannot be read: " + why;
        return false;
    }
    return LoadText(text, file.string(), error);
}

bool ScriptedInput::LoadText(std::string_view text, std::string_view source, std::string& error) {
    const std::string where = "scripted input file '" + std::string(source) + "'";
    std::string why;
    auto parsed = json_input::Parse(text, kSmallJsonLimits, why);
    if (!parsed) {
        error = where + " is not valid JSON: " + why;
        return false;
    }
    const json& doc = *parsed;
    // The contains test must come before the lookup, because operator[] on a const JSON object
    // requires the key to exist.
    if (!doc.is_object() || !doc.contains("events") || !doc["events"].is_array()) {
        error = where + " has no \"events\" list";
        return false;
    }
    // "stick" and "value" are the same event type; what they address is decided by the "key",
    // "stick" or "control" field.
    static const TypeName kTypes[] = {
        {"press", static_cast<int>(Type::Press)},         {"release", static_cast<int>(Type::Release)},
        {"tap", static_cast<int>(Type::Tap)},             {"value", static_cast<int>(Type::Value)},
        {"stick", static_cast<int>(Type::Value)},         {"pointerMove", static_cast<int>(Type::PointerMove)},
        {"pointerDown", static_cast<int>(Type::PointerDown)}, {"pointerUp", static_cast<int>(Type::PointerUp)},
        {"touchBegin", static_cast<int>(Type::TouchBegin)}, {"touchMove", static_cast<int>(Type::TouchMove)},
        {"touchEnd", static_cast<int>(Type::TouchEnd)},   {"touchCancel", static_cast<int>(Type::TouchCancel)},
        {"click", static_cast<int>(Type::Click)},         {"network", static_cast<int>(Type::Network)},
        {"text", static_cast<int>(Type::Text)},
    };
    // Events collect in a local list and replace events_ only after the last one passes, so a
    // failed load leaves the running script and its cursors untouched.
    std::vector<Event> events;
    const json& list = doc["events"];
    for (size_t i = 0; i < list.size(); ++i) {
        const json& j = list[i];
        // Returns false so that a check can report and leave in one statement. Events are numbered
        // from 1 in the message.
        auto fail = [&](const std::string& what) {
            error = where + ", event " + std::to_string(i + 1) + ": " + what;
            return false;
        };
        if (!j.is_object()) return fail("not an object");
        Event e;
        // "time" wins when both fields are given. The field left out keeps its default of -1,
        // which later tells the two kinds of event apart.
        if (j.contains("time")) {
            if (!j["time"].is_number() || !(j["time"].get<double>() >= 0) || !std::isfinite(j["time"].get<double>()))
                return fail("\"time\" must be a number of seconds, 0 or more");
            e.time = j["time"].get<double>();
        } else if (j.contains("frame")) {
            if (!ReadWhole(j["frame"], 0, std::numeric_limits<int64_t>::max(), e.frame))
                return fail("\"frame\" must be a whole number, 0 or more");
        } else {
            return fail("needs a \"time\" or a \"frame\"");
        }
        if (!j.contains("type") || !j["type"].is_string()) return fail("needs a \"type\"");
        const std::string type = j["type"].get<std::string>();
        bool known = false;
        for (auto& t : kTypes)
            if (type == t.name) {
                e.type = static_cast<Type>(t.type);
                known = true;
            }
        if (!known) return fail("unknown type '" + type + "'");

        if (j.contains("position")) {
            Vector2 p;
            // ReadVector would also take a bare number, which makes no sense as a position, hence
            // the extra array test.
            if (!ReadVector(j["position"], p) || !j["position"].is_array()) return fail("\"position\" must be [x, y] in pixels");
            e.position = p;
        }
        if (j.contains("finger")) {
            int64_t finger = 0;
            if (!ReadWhole(j["finger"], std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), finger))
                return fail("\"finger\" must be a whole number");
            e.finger = static_cast<int>(finger);
        }
        if (j.contains("button")) {
            int64_t button = 0;
            if (!ReadWhole(j["button"], 0, 2, button)) return fail("\"button\" must be 0, 1 or 2");
            e.button = static_cast<int>(button);
        }
        switch (e.type) {
            case Type::Press:
            case Type::Release:
            case Type::Tap:
            case Type::Value: {
                // The first of "key", "stick" and "control" that holds a string wins, and each is
                // reduced to a control path: "stick": "left" becomes "<Gamepad>/leftStick".
                std::string path;
                if (j.contains("key") && j["key"].is_string()) {
                    KeyCode k;
                    if (!InputControlPath::ParseKeyName(j["key"].get<std::string>(), k))
                        return fail("unknown key '" + j["key"].get<std::string>() + "'");
                    path = "<Keyboard>/" + j["key"].get<std::string>();
                } else if (j.contains("stick") && j["stick"].is_string()) {
                    std::string s = j["stick"].get<std::string>();
                    if (s != "left" && s != "right") return fail("\"stick\" must be \"left\" or \"right\"");
                    path = "<Gamepad>/" + s + "Stick";
                } else if (j.contains("control") && j["control"].is_string()) {
                    path = j["control"].get<std::string>();
                } else {
                    return fail("needs a \"key\", a \"stick\" or a \"control\"");
                }
                e.control = InputControlPath::Parse(path);
                if (!e.control) return fail("'" + path + "' is not a known control");
                if (e.type == Type::Value) {
                    if (!j.contains("value") || !ReadVector(j["value"], e.value)) return fail("needs a \"value\": a number or [x, y]");
                } else {
                    // Press and tap write 1 and release writes 0; a tap's return to zero comes
                    // from releaseNext_, not from this value.
                    e.value = {e.type == Type::Release ? 0.f : 1.f, 0.f};
                }
                // A trial write to a throwaway state finds controls that refuse to be set. Fire
                // ignores the result of Write, so this is the place where such a control is
                // reported.
                Vector2 probe;
                DeviceState scratch;
                if (!e.control->Write(scratch, probe)) return fail("'" + path + "' cannot be set directly");
                break;
            }
            case Type::PointerMove:
            case Type::TouchBegin:
            case Type::TouchMove:
                // Fire dereferences the position of these three types unchecked. Pointer button
                // events may omit it and then act wherever the pointer already is.
                if (!e.position) return fail("needs a \"position\"");
                break;
            case Type::Click:
                if (!j.contains("path") || !j["path"].is_string() || j["path"].get<std::string>().empty())
                    return fail("needs the \"path\" of a UI object");
                e.path = j["path"].get<std::string>();
                break;
            case Type::Text:
                if (!j.contains("path") || !j["path"].is_string() || j["path"].get<std::string>().empty())
                    return fail("needs the \"path\" of an input field");
                if (!j.contains("text") || !j["text"].is_string()) return fail("needs the \"text\" to type");
                e.path = j["path"].get<std::string>();
                e.text = j["text"].get<std::string>();
                break;
            case Type::Network:
                if (!j.contains("reachable") || !j["reachable"].is_boolean()) return fail("needs \"reachable\": true or false");
                e.reachable = j["reachable"].get<bool>();
                break;
            default: break;
        }
        events.push_back(std::move(e));
    }
    events_ = std::move(events);
    // Each kind of event in the order it falls due (file order among equals), so a frame looks
    // only at the events due in it.
    byTime_.clear();
    byFrame_.clear();
    // A time of 0 or more marks a timed event, so each index lands in exactly one queue. The
    // queues hold indices, which leaves events_ in file order for Tick to fall back on.
    for (size_t i = 0; i < events_.size(); ++i) (events_[i].time >= 0.0 ? byTime_ : byFrame_).push_back(i);
    std::stable_sort(byTime_.begin(), byTime_.end(), [this](size_t a, size_t b) { return events_[a].time < events_[b].time; });
    std::stable_sort(byFrame_.begin(), byFrame_.end(), [this](size_t a, size_t b) { return events_[a].frame < events_[b].frame; });
    nextByTime_ = nextByFrame_ = 0;
    releaseNext_.clear();
    source_ = std::string(source);
    // Both clocks restart at the load: times are measured from this reading, and the next Tick
    // counts as frame 0.
    startTime_ = engine_.timeState().unscaledTime;
    frame_ = 0;
    Log::Info("Scripted input: {} events from '{}'", events_.size(), source_);
    return true;
}

void ScriptedInput::Tick() {
    DeviceState& d = engine_.input();
    // Releases are written before the new events. In the other order, the zero from last tick's
    // tap would overwrite a press of the same control due now.
    for (auto& c : releaseNext_) c.Write(d, Vector2{});
    releaseNext_.clear();
    const double t = engine_.timeState().unscaledTime - startTime_;
    // The loops below take everything overdue, so a long frame fires several events at once rather
    // than losing some. The slack of 1e-6 seconds lets an event at 0.5 fire when rounding leaves
    // the clock at 0.4999995.
    due_.clear();
    while (nextByTime_ < byTime_.size() && t + 1e-6 >= events_[byTime_[nextByTime_]].time) due_.push_back(byTime_[nextByTime_++]);
    while (nextByFrame_ < byFrame_.size() && frame_ >= events_[byFrame_[nextByFrame_]].frame)
        due_.push_back(byFrame_[nextByFrame_++]);
    // Due events fire in file order.
    std::sort(due_.begin(), due_.end());
    for (size_t i : due_) {
        events_[i].fired = true;
        Fire(events_[i]);
    }
    // Counted after firing, so events with "frame": 0 run in the first Tick after the load.
    ++frame_;
}

void ScriptedInput::Fire(const Event& e) {
    DeviceState& d = engine_.input();
    switch (e.type) {
        case Type::Press:
        case Type::Release:
        case Type::Value: e.control->Write(d, e.value); break;
        case Type::Tap:
            e.control->Write(d, e.value);
            // The release waits for the next Tick, so the input step between the two sees the
            // control held.
            releaseNext_.push_back(*e.control);
            break;
        case Type::PointerMove: d.SetPointerPosition(*e.position); break;
        case Type::PointerDown:
        case Type::PointerUp:
            // The pointer is moved before the button changes, so the press or release applies at
            // the event's own position.
            if (e.position) d.SetPointerPosition(*e.position);
            d.SetMouseButton(e.button, e.type == Type::PointerDown);
            break;
        case Type::TouchBegin:
        // Beginning and moving a touch are the same write; the finger id tells which touch it
        // belongs to.
        case Type::TouchMove: d.SetTouch(e.finger, *e.position); break;
        case Type::TouchEnd:
        case Type::TouchCancel: d.EndTouch(e.finger, e.type == Type::TouchCancel); break;
        case Type::Click: Click(e.path); break;
        case Type::Text: TypeText(e.path, e.text); break;
        case Type::Network:
            d.SetInternetReachability(e.reachable ? NetworkReachability::ReachableViaLocalAreaNetwork
                                                  : NetworkReachability::NotReachable);
            break;
    }
}

void ScriptedInput::Click(const std::string& path) {
    // A press at the object's centre now and the release next frame, through the pointer, so
    // the event system's raycast decides what is hit (as a finger would).
    UITestDriver ui(engine_);
    // The path is looked up when the event fires, not at load, so it may name an object that
    // appears while the script runs. A missing one is logged and the script carries on.
    GameObject* go = ui.Find(path);
    if (!go) {
        Log::Warning("Scripted input: no UI object at '{}' to click", path);
        return;
    }
    DeviceState& d = engine_.input();
    d.SetPointerPosition(ui.CenterOf(go));
    d.SetMouseButton(0, true);
    // Click shares the release list with taps, so the button goes up at the start of the next
    // Tick, ahead of that tick's events.
    if (auto button = InputControlPath::Parse("<Mouse>/leftButton")) releaseNext_.push_back(*button);
}

void ScriptedInput::TypeText(const std::string& path, const std::string& text) {
    UITestDriver ui(engine_);
    GameObject* go = ui.Find(path);
    // A missing object and an object without an InputField both end as null and share one warning.
    InputField* field = go ? go->GetComponent<InputField>() : nullptr;
    if (!field) {
        Log::Warning("Scripted input: no input field at '{}' to type into", path);
        return;
    }
    // The text goes straight to the field, not through the pointer and its raycast as in Click, so
    // a hidden field has to be turned away here.
    if (!go->activeInHierarchy()) {
        Log::Warning("Scripted input: the input field at '{}' is not shown", path);
        return;
    }
    field->Type(text);
}

}  // namespace engine
