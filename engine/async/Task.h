#pragma once
#include <coroutine>
#include <exception>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/async/Resumer.h"
#include "engine/async/TaskState.h"
#include "engine/async/Waits.h"

namespace engine {

class AsyncScheduler;
class AsyncOperation;
template <class T = void>
class Task;

namespace detail {
AsyncScheduler* RegisterTaskFrame(TaskStateBase* state);
void UnregisterTaskFrame(AsyncScheduler* scheduler, TaskStateBase* state);

template <class T>
class TaskPromiseBase {
public:
    TaskPromiseBase() : state(MakeTaskState<T>()) { scheduler_ = RegisterTaskFrame(state.get()); }
    ~TaskPromiseBase() {
        state->frame = {};
        UnregisterTaskFrame(scheduler_, state.get());
    }
    std::suspend_never initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        template <class P>
        void await_suspend(std::coroutine_handle<P> h) noexcept {
            std::shared_ptr<TaskStateBase> st = h.promise().state;
            h.destroy();  // nothing of the frame is touched after this
            st->Finish();
        }
        void await_resume() const noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void unhandled_exception() { state->error = std::current_exception(); }
    Resumer MakeResumer(std::coroutine_handle<> h) const {
        Resumer r;
        r.kind = Resumer::Kind::Task;
        r.handle = h;
        r.task = state;
        return r;
    }

    std::shared_ptr<TaskState<T>> state;

private:
    AsyncScheduler* scheduler_ = nullptr;
};

template <class T>
class TaskPromise : public TaskPromiseBase<T> {
public:
    Task<T> get_return_object();
    template <class U>
    void return_value(U&& v) { this->state->value.emplace(std::forward<U>(v)); }
};

template <>
class TaskPromise<void> : public TaskPromiseBase<void> {
public:
    Task<void> get_return_object();
    void return_void() {}
};

// The awaited task outlives its co_await expression (a temporary lasts to the end of it), so the
// awaiter only points at its state, unless it must keep the state itself.
template <class T>
struct TaskAwaiter {
    TaskState<T>* state = nullptr;
    std::shared_ptr<TaskState<T>> owned;
    bool await_ready() const noexcept { return !state || (state->done && !state->canceled); }
    template <class P>
    bool await_suspend(std::coroutine_handle<P> h) {
        return state->AddContinuation(Resumer::For(h));
    }
    T await_resume() const {
        if (!state) {
            if constexpr (std::is_void_v<T>) return;
            else throw std::logic_error("awaiting an empty task");
        }
        state->observed = true;
        if (state->error) std::rethrow_exception(state->error);
        if constexpr (!std::is_void_v<T>) {
            if constexpr (std::is_copy_constructible_v<T>) return *state->value;
            else return std::move(*state->value);
        }
    }
};
}  // namespace detail

// An awaitable result. Starts eagerly: a coroutine returning Task runs at once up to its first
// suspension. Not owned by any object unless bound with BindTo. A result or an exception reaches
// the awaiter; an exception nobody observes is logged when the task's last handle goes away.
template <class T>
class Task {
public:
    using promise_type = detail::TaskPromise<T>;
    using value_type = T;

    Task() = default;
    explicit Task(std::shared_ptr<detail::TaskState<T>> state) : state_(std::move(state)) {}

    bool valid() const { return static_cast<bool>(state_); }
    // Ended in any way (an empty task counts as done).
    bool IsCompleted() const { return !state_ || state_->done; }
    bool IsCompletedSuccessfully() const { return !state_ || (state_->done && !state_->canceled && !state_->error); }
    bool IsFaulted() const { return state_ && state_->error != nullptr; }
    bool IsCanceled() const { return state_ && state_->canceled; }

    // From the next resumption on, the task ends quietly (no resume, no error) once `obj` is
    // destroyed; tasks awaiting it end the same way.
    Task& BindTo(const Object* obj) & {
        if (state_) state_->BindTo(obj);
        return *this;
    }
    Task&& BindTo(const Object* obj) && {
        if (state_) state_->BindTo(obj);
        return std::move(*this);
    }
    // Fire and forget: drops this handle; a later exception goes to the log.
    void Forget() { state_.reset(); }

    // The outcome of a finished task (rethrows its exception); throws std::logic_error while it runs.
    T GetResult() const {
        if (!IsCompleted()) throw std::logic_error("the task has not finished");
        if (state_ && state_->canceled) throw std::logic_error("the task was cancelled");
        return detail::TaskAwaiter<T>{state_.get(), nullptr}.await_resume();
    }

    detail::TaskAwaiter<T> operator co_await() const noexcept { return {state_.get(), nullptr}; }

    const std::shared_ptr<detail::TaskState<T>>& state() const { return state_; }

    static Task FromException(std::exception_ptr e) {
        auto st = detail::MakeTaskState<T>();
        st->error = std::move(e);
        st->done = true;
        return Task(std::move(st));
    }

private:
    std::shared_ptr<detail::TaskState<T>> state_;
};

template <class T>
Task<T> detail::TaskPromise<T>::get_return_object() {
    this->state->frame = std::coroutine_handle<TaskPromise<T>>::from_promise(*this);
    return Task<T>(this->state);
}

inline Task<void> detail::TaskPromise<void>::get_return_object() {
    this->state->frame = std::coroutine_handle<TaskPromise<void>>::from_promise(*this);
    return Task<void>(this->state);
}

Task<void> CompletedTask();
template <class T>
Task<std::decay_t<T>> FromResult(T&& v) {
    auto st = detail::MakeTaskState<std::decay_t<T>>();
    st->value.emplace(std::forward<T>(v));
    st->done = true;
    return Task<std::decay_t<T>>(std::move(st));
}

// Completed by hand; awaiters resume inside the call that completes it.
template <class T = void>
class TaskCompletionSource {
public:
    TaskCompletionSource() : state_(detail::MakeTaskState<T>()) {}
    Task<T> task() const { return Task<T>(state_); }
    bool IsCompleted() const { return state_->done; }

    template <class U = T>
        requires(!std::is_void_v<T>)
    bool TrySetResult(U&& v) {
        if (state_->done) return false;
        state_->value.emplace(std::forward<U>(v));
        Finish();
        return true;
    }
    bool TrySetResult()
        requires std::is_void_v<T>
    {
        if (state_->done) return false;
        Finish();
        return true;
    }
    template <class U = T>
        requires(!std::is_void_v<T>)
    void SetResult(U&& v) {
        if (!TrySetResult(std::forward<U>(v))) throw std::logic_error("the completion source has already completed");
    }
    void SetResult()
        requires std::is_void_v<T>
    {
        if (!TrySetResult()) throw std::logic_error("the completion source has already completed");
    }
    bool TrySetException(std::exception_ptr e) {
        if (state_->done) return false;
        state_->error = std::move(e);
        Finish();
        return true;
    }
    void SetException(std::exception_ptr e) {
        if (!TrySetException(std::move(e))) throw std::logic_error("the completion source has already completed");
    }
    // Awaiters end quietly, as for a task bound to a destroyed object.
    bool TrySetCanceled() {
        if (state_->done) return false;
        auto keep = state_;
        keep->CancelQuietly();
        return true;
    }

private:
    void Finish() {
        auto keep = state_;
        keep->Finish();
    }
    std::shared_ptr<detail::TaskState<T>> state_;
};

enum class DelayType { DeltaTime, UnscaledDeltaTime, Realtime };

// Milliseconds in scaled time (or unscaled), resuming at the update step of a later frame;
// a delay of 0 resumes next frame.
Task<void> Delay(int milliseconds, DelayType type = DelayType::DeltaTime);
Task<void> Delay(int milliseconds, bool ignoreTimeScale);
// Resumes at the update step `frames` frames later (at least one).
Task<void> DelayFrame(int frames);
// One frame, at the next update step.
Task<void> Yield();

namespace detail {
template <class T>
Task<void> AsVoidTask(Task<T> t) {
    if constexpr (std::is_void_v<T>) {
        return t;
    } else {
        return [](Task<T> inner) -> Task<void> { co_await inner; }(std::move(t));
    }
}

struct BindAwaiter {
    const Object* target;
    bool await_ready() const noexcept { return false; }
    template <class P>
    bool await_suspend(std::coroutine_handle<P> h) const {
        if constexpr (requires { h.promise().state->BindTo(target); }) h.promise().state->BindTo(target);
        else static_assert(sizeof(P) == 0, "BindTask is for tasks");
        return false;
    }
    void await_resume() const noexcept {}
};
}  // namespace detail

// Waits for all; rethrows the first exception once every task has ended.
Task<void> WhenAll(std::vector<Task<void>> tasks);
template <class T>
Task<std::vector<T>> WhenAll(std::vector<Task<T>> tasks) {
    std::exception_ptr first;
    std::vector<T> out;
    out.reserve(tasks.size());
    for (auto& t : tasks) {
        try {
            out.push_back(co_await t);
        } catch (...) {
            if (!first) first = std::current_exception();
        }
    }
    if (first) std::rethrow_exception(first);
    co_return out;
}
template <class... T>
    requires(sizeof...(T) > 0)
Task<void> WhenAll(Task<T>... tasks) {
    std::vector<Task<void>> all;
    all.reserve(sizeof...(T));
    (all.push_back(detail::AsVoidTask(std::move(tasks))), ...);
    co_await WhenAll(std::move(all));
}


// Inside a task: `co_await BindTask(this);` binds the running task to an object (see Task::BindTo).
inline detail::BindAwaiter BindTask(const Object* obj) { return {obj}; }

// A scene load or unload as a task; it finishes when the operation completes (progress() and
// isDone() stay readable on the operation meanwhile). A failed operation finishes too; check failed().
Task<void> Await(std::shared_ptr<AsyncOperation> op);
// `co_await op` for a scene operation.
detail::TaskAwaiter<void> operator co_await(const std::shared_ptr<AsyncOperation>& op);

}  // namespace engine
