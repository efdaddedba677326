#pragma once
#include <coroutine>
#include <exception>
#include <optional>
#include <vector>

#include "engine/async/Resumer.h"
#include "engine/core/Object.h"

namespace engine::detail {

// The shared state of a task: its outcome, its awaiters and, while it runs, its coroutine frame.
class TaskStateBase {
public:
    TaskStateBase() = default;
    TaskStateBase(const TaskStateBase&) = delete;
    TaskStateBase& operator=(const TaskStateBase&) = delete;
    // Logs an exception nobody observed.
    virtual ~TaskStateBase();

    bool done = false;      // finished, failed or cancelled
    bool canceled = false;  // ended quietly: awaiters are not resumed
    bool observed = false;  // the outcome reached someone
    std::exception_ptr error;
    std::vector<Resumer> continuations;
    std::coroutine_handle<> frame;  // the running coroutine, if any
    Handle bound;
    bool hasBinding = false;

    bool BindingDead() const { return hasBinding && !Object::IsAlive(bound); }
    void BindTo(const Object* obj);
    // Marks it done and resumes the awaiters, inside this call. The caller holds a reference.
    void Finish();
    // Ends without resuming: destroys the frame and ends the tasks that await it the same way.
    void CancelQuietly();
    // Registers an awaiter; false when it must not suspend (already finished).
    bool AddContinuation(Resumer r);
};

template <class T>
class TaskState : public TaskStateBase {
public:
    std::optional<T> value;
};

template <>
class TaskState<void> : public TaskStateBase {};

}  // namespace engine::detail
