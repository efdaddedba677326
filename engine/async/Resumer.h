#pragma once
#include <coroutine>
#include <cstdint>
#include <memory>

namespace engine::detail {

class TaskStateBase;
struct RoutineRun;

// Whom to wake when a wait ends. Targets that ended meanwhile (a stopped routine, a task whose
// frame is gone) are dropped instead of resumed; a task bound to a destroyed object ends quietly.
struct Resumer {
    enum class Kind : uint8_t { None, Raw, Task, Routine, Complete };
    Kind kind = Kind::None;
    std::coroutine_handle<> handle;
    std::shared_ptr<TaskStateBase> task;  // Task: the awaiting task; Complete: the state to finish
    std::weak_ptr<RoutineRun> routine;

    // True when resuming would run nothing (or would only end a bound task quietly).
    bool Dead() const;
    // The caller keeps the resumer alive through the call.
    void Resume() const;

    template <class P>
    static Resumer For(std::coroutine_handle<P> h) {
        if constexpr (requires(P& p) { p.MakeResumer(std::coroutine_handle<>(h)); }) {
            return h.promise().MakeResumer(std::coroutine_handle<>(h));
        } else {
            Resumer r;
            r.kind = Kind::Raw;
            r.handle = h;
            return r;
        }
    }
};

}  // namespace engine::detail
