#pragma once
#include <deque>
#include <functional>

#include "engine/core/GameObject.h"

// Runs queued actions one at a time; each action calls OnActionDone when it has finished.
class GM_ActionQueue : public engine::Behaviour {
public:
    std::deque<std::function<void()>> queueAction;

    // Appends; runs the action at once when it is the only one queued.
    void AddAction(std::function<void()> action);
    // Removes the finished head and runs the next one, if any.
    void OnActionDone();
};
