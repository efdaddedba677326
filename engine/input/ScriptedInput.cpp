#include "engine/input/ScriptedInput.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UITestDriver.h"

namespace engine {
namespace {

using nlohmann::json;

struct TypeName {
    const char* name;
    int type;
};

bool ReadVector(const json& j, Vector2& out) {
    if (j.is_number()) {
        out = {j.get<float>(), 0.f};
        return true;
    }
    if (j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number()) {
        out = {j[0].get<float>(), j[1].get<float>()};
        return true;
    }
    return false;
}

}  // namespace

ScriptedInput::ScriptedInput(Engine& engine) : engine_(engine) {
    hook_ = engine_.AddPhaseHook(FramePhase::Dispatch, [this] { Tick(); });
}

ScriptedInput::~ScriptedInput() { engine_.RemovePhaseHook(hook_); }

bool ScriptedInput::finished() const {
    if (!releaseNext_.empty()) return false;
    for (auto& e : events_)
        if (!e.fired) return false;
    return true;
}

bool ScriptedInput::LoadFile(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "scripted input file '" + file.string() + "' cannot be read";
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    return LoadText(text.str(), file.string(), error);
}

bool ScriptedInput::LoadText(std::string_view text, std::string_view source, std::string& error) {
    const std::string where = "scripted input file '" + std::string(source) + "'";
    json doc = json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded()) {
        error = where + " is not valid JSON";
        return false;
    }
    if (!doc.is_object() || !doc.contains("events") || !doc["events"].is_array()) {
        error = where + " has no \"events\" list";
        return false;
    }
    static const TypeName kTypes[] = {
        {"press", static_cast<int>(Type::Press)},         {"release", static_cast<int>(Type::Release)},
        {"tap", static_cast<int>(Type::Tap)},             {"value", static_cast<int>(Type::Value)},
        {"stick", static_cast<int>(Type::Value)},         {"pointerMove", static_cast<int>(Type::PointerMove)},
        {"pointerDown", static_cast<int>(Type::PointerDown)}, {"pointerUp", static_cast<int>(Type::PointerUp)},
        {"touchBegin", static_cast<int>(Type::TouchBegin)}, {"touchMove", static_cast<int>(Type::TouchMove)},
        {"touchEnd", static_cast<int>(Type::TouchEnd)},   {"touchCancel", static_cast<int>(Type::TouchCancel)},
        {"click", static_cast<int>(Type::Click)},
    };
    std::vector<Event> events;
    const json& list = doc["events"];
    for (size_t i = 0; i < list.size(); ++i) {
        const json& j = list[i];
        auto fail = [&](const std::string& what) {
            error = where + ", event " + std::to_string(i + 1) + ": " + what;
            return false;
        };
        if (!j.is_object()) return fail("not an object");
        Event e;
        if (j.contains("time")) {
            if (!j["time"].is_number() || j["time"].get<double>() < 0) return fail("\"time\" must be a number of seconds, 0 or more");
            e.time = j["time"].get<double>();
        } else if (j.contains("frame")) {
            if (!j["frame"].is_number_integer() || j["frame"].get<int64_t>() < 0) return fail("\"frame\" must be a whole number, 0 or more");
            e.frame = j["frame"].get<int64_t>();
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
            if (!ReadVector(j["position"], p) || !j["position"].is_array()) return fail("\"position\" must be [x, y] in pixels");
            e.position = p;
        }
        if (j.contains("finger")) {
            if (!j["finger"].is_number_integer()) return fail("\"finger\" must be a whole number");
            e.finger = j["finger"].get<int>();
        }
        if (j.contains("button")) {
            if (!j["button"].is_number_integer() || j["button"].get<int>() < 0 || j["button"].get<int>() > 2)
                return fail("\"button\" must be 0, 1 or 2");
            e.button = j["button"].get<int>();
        }
        switch (e.type) {
            case Type::Press:
            case Type::Release:
            case Type::Tap:
            case Type::Value: {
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
                    e.value = {e.type == Type::Release ? 0.f : 1.f, 0.f};
                }
                Vector2 probe;
                DeviceState scratch;
                if (!e.control->Write(scratch, probe)) return fail("'" + path + "' cannot be set directly");
                break;
            }
            case Type::PointerMove:
            case Type::TouchBegin:
            case Type::TouchMove:
                if (!e.position) return fail("needs a \"position\"");
                break;
            case Type::Click:
                if (!j.contains("path") || !j["path"].is_string() || j["path"].get<std::string>().empty())
                    return fail("needs the \"path\" of a UI object");
                e.path = j["path"].get<std::string>();
                break;
            default: break;
        }
        events.push_back(std::move(e));
    }
    events_ = std::move(events);
    releaseNext_.clear();
    source_ = std::string(source);
    startTime_ = engine_.timeState().unscaledTime;
    frame_ = 0;
    Log::Info("Scripted input: {} events from '{}'", events_.size(), source_);
    return true;
}

void ScriptedInput::Tick() {
    DeviceState& d = engine_.input();
    for (auto& c : releaseNext_) c.Write(d, Vector2{});
    releaseNext_.clear();
    const double t = engine_.timeState().unscaledTime - startTime_;
    for (size_t i = 0; i < events_.size(); ++i) {
        Event& e = events_[i];
        if (e.fired) continue;
        bool due = e.time >= 0.0 ? t + 1e-6 >= e.time : frame_ >= e.frame;
        if (!due) continue;
        e.fired = true;
        Fire(e);
    }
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
            releaseNext_.push_back(*e.control);
            break;
        case Type::PointerMove: d.SetPointerPosition(*e.position); break;
        case Type::PointerDown:
        case Type::PointerUp:
            if (e.position) d.SetPointerPosition(*e.position);
            d.SetMouseButton(e.button, e.type == Type::PointerDown);
            break;
        case Type::TouchBegin:
        case Type::TouchMove: d.SetTouch(e.finger, *e.position); break;
        case Type::TouchEnd:
        case Type::TouchCancel: d.EndTouch(e.finger, e.type == Type::TouchCancel); break;
        case Type::Click: Click(e.path); break;
    }
}

void ScriptedInput::Click(const std::string& path) {
    // A press at the object's centre now and the release next frame, through the pointer, so
    // the event system's raycast decides what is hit (as a finger would).
    UITestDriver ui(engine_);
    GameObject* go = ui.Find(path);
    if (!go) {
        Log::Warning("Scripted input: no UI object at '{}' to click", path);
        return;
    }
    DeviceState& d = engine_.input();
    d.SetPointerPosition(ui.CenterOf(go));
    d.SetMouseButton(0, true);
    if (auto button = InputControlPath::Parse("<Mouse>/leftButton")) releaseNext_.push_back(*button);
}

}  // namespace engine
