#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/InputControlPath.h"

namespace engine {

// Timed device events read from a JSON file, written into the device state before each
// frame's input step (headless runs and tests):
//
//   {"events": [
//     {"time": 0.5, "type": "tap", "key": "j"},                     press now, release next frame
//     {"time": 1.0, "type": "press", "key": "w"},                   also "release"
//     {"frame": 3, "type": "press", "control": "<Gamepad>/buttonEast"},
//     {"time": 1.0, "type": "stick", "stick": "left", "value": [0, 1]},
//     {"time": 1.0, "type": "value", "control": "<Gamepad>/rightStick", "value": [1, 0]},
//     {"time": 2.0, "type": "pointerMove", "position": [100, 200]},
//     {"time": 2.0, "type": "pointerDown", "button": 0, "position": [100, 200]},  also "pointerUp"
//     {"time": 2.0, "type": "touchBegin", "finger": 0, "position": [100, 200]},    also "touchMove"
//     {"time": 2.5, "type": "touchEnd", "finger": 0},                               also "touchCancel"
//     {"time": 3.0, "type": "click", "path": "Canvas/Controls/FireButton"},
//     {"time": 3.5, "type": "text", "path": "Canvas/Panel/LevelField", "text": "12"},  one edit per character
//     {"time": 4.0, "type": "network", "reachable": true}]}              the device's reachability
//
// "time" counts unscaled seconds and "frame" frames (0 is the first) from the moment the script
// is loaded. Due events fire in file order.
class ScriptedInput : public EngineModule {
public:
    explicit ScriptedInput(Engine& engine);
    ~ScriptedInput() override;

    // Replaces any loaded script. On failure nothing is loaded and `error` names the file and
    // the fault.
    bool LoadFile(const std::filesystem::path& file, std::string& error);
    bool LoadText(std::string_view json, std::string_view source, std::string& error);

    size_t eventCount() const { return events_.size(); }
    bool finished() const;

private:
    enum class Type { Press, Release, Tap, Value, PointerMove, PointerDown, PointerUp, TouchBegin, TouchMove, TouchEnd, TouchCancel, Click, Text, Network };
    struct Event {
        double time = -1.0;
        int64_t frame = -1;
        Type type = Type::Press;
        std::optional<InputControlPath> control;
        Vector2 value;
        std::optional<Vector2> position;
        int button = 0;
        int finger = 0;
        std::string path;
        std::string text;
        bool reachable = true;
        bool fired = false;
    };
    void Tick();
    void Fire(const Event& e);
    void Click(const std::string& path);
    void TypeText(const std::string& path, const std::string& text);

    Engine& engine_;
    int hook_ = 0;
    std::string source_;
    std::vector<Event> events_;
    std::vector<size_t> byTime_, byFrame_;  // indices into events_, in due order
    size_t nextByTime_ = 0, nextByFrame_ = 0;
    std::vector<size_t> due_;
    std::vector<InputControlPath> releaseNext_;
    double startTime_ = 0.0;
    int64_t frame_ = 0;
};

}  // namespace engine
