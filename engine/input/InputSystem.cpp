#include "engine/input/InputSystem.h"

#include <algorithm>

#include "engine/input/InputActionMap.h"

namespace engine {

InputSystem::InputSystem(Engine& engine) : engine_(engine) {
    hook_ = engine_.AddPhaseHook(FramePhase::Input, [this] { Update(); });
}

InputSystem::~InputSystem() { engine_.RemovePhaseHook(hook_); }

InputSystem& InputSystem::Get() { return Engine::Current().Module<InputSystem>(); }

void InputSystem::Register(InputActionMap& map, const std::shared_ptr<int>& alive) {
    for (auto& e : maps_)
        if (e.map == &map && !e.alive.expired() && e.alive.lock() == alive) return;
    maps_.push_back({&map, alive});
}

void InputSystem::Update() {
    onFeedDevices.Raise(engine_.input());
    // What the on-screen controls just wrote counts in this frame, so a press acts at once.
    engine_.input().ShowWritesThisFrame();
    const double time = engine_.timeState().unscaledTime;
    auto snapshot = maps_;
    for (auto& e : snapshot) {
        auto keep = e.alive.lock();
        if (!keep || !e.map->enabled()) continue;
        e.map->Update(engine_.input(), settings_, time);
    }
    // Forget maps that went away or were disabled; enabling registers them again.
    std::erase_if(maps_, [](const Entry& e) {
        auto keep = e.alive.lock();
        return !keep || !e.map->enabled();
    });
}

}  // namespace engine
