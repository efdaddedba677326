#pragma once
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Signal.h"
#include "engine/input/InputSettings.h"

namespace engine {

class InputActionMap;

// The engine's input-actions step: at FramePhase::Input it lets the virtual devices (on-screen
// controls) write the device state, then evaluates every enabled action map in the order they
// were enabled.
class InputSystem : public EngineModule {
public:
    explicit InputSystem(Engine& engine);
    ~InputSystem() override;

    static InputSystem& Get();

    InputSettings& settings() { return settings_; }

    // Virtual devices connect here; they run at the start of each input step.
    Signal<DeviceState&> onFeedDevices;

    // An enabled map joins the step (maps call this from Enable).
    void Register(InputActionMap& map, const std::shared_ptr<int>& alive);
    // Runs the step now (the frame does this itself).
    void Update();

private:
    struct Entry {
        InputActionMap* map;
        std::weak_ptr<int> alive;
    };
    Engine& engine_;
    int hook_ = 0;
    InputSettings settings_;
    std::vector<Entry> maps_;
};

}  // namespace engine
