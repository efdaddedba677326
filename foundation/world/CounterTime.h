#pragma once
#include <functional>

// A countdown ticked by its owner once per frame in scaled time.
class CounterTime {
public:
    // Replaces any countdown in progress; a time of 0 or less never fires.
    void Start(std::function<void()> doneAction, float time);
    // Stores the decremented time before the action runs, so an action that re-arms keeps it.
    void Execute();
    bool IsRunning() const { return time > 0.f; }
    // Runs the action now without changing the time.
    void Exit();
    void Cancel();

    std::function<void()> doneAction;
    float time = -1.f;
};
