#pragma once
#include <functional>

#include "engine/async/Routine.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

// A popup's decline button shown a delay after each opening. Begin hides the button and
// replaces any pending show with its own; Cancel (from the popup's OnDisable) drops it, so a
// close and reopen within the delay never shows the button early. The wait is a routine of the
// popup, so it also ends when the popup's object is deactivated or destroyed.
class DelayedShow {
public:
    // Hides `target`, then after `delay` seconds (game time, or unscaled time when asked) shows
    // it, or runs `show` instead when one is given.
    void Begin(engine::Behaviour& owner, engine::GameObject* target, float delay, bool unscaledTime = false,
               std::function<void()> show = {});
    void Cancel();
    bool Pending() const { return handle_.IsRunning(); }

private:
    engine::Ref<engine::Behaviour> owner_;
    engine::RoutineHandle handle_;
};
