/*
 * Counts a stored action down and runs it on the tick that takes time to 0 or below; Execute then
 * returns early until Start sets a positive time.
 */
#include "foundation/world/CounterTime.h"

#include "engine/core/Time.h"

void CounterTime::Start(std::function<void()> action, float t) {
    doneAction = std::move(action);
    time = t;
}

void CounterTime::Execute() {
    if (time <= 0.f) return;
    time -= engine::Time::deltaTime();
    if (time <= 0.f && doneAction) {
        auto action = doneAction;  // the action may replace itself
        action();
    }
}

void CounterTime::Exit() {
    if (doneAction) {
        auto action = doneAction;
        action();
    }
}

void CounterTime::Cancel() {
    doneAction = nullptr;
    time = -1.f;
}
