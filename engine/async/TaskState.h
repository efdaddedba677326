#pragma once
#include <coroutine>
#include <cstddef>
#include <exception>
#include <memory>
#include <optional>
#include <vector>

#include "engine/async/Resumer.h"
#include "engine/core/Object.h"

namespace engine::detail {

// The awaiters of a task. Nearly every task has one, kept inline; more go to a list.
class Continuations {
public:
    bool empty() const { return !hasFirst_; }
    size_t size() const { return hasFirst_ ? 1 + rest_.size() : 0; }
    void push_back(Resumer r) {
        if (!hasFirst_) {
            first_ = std::move(r);
            hasFirst_ = true;
        } else {
            rest_.push_back(std::move(r));
        }
    }
    Resumer& operator[](size_t i) { return i == 0 ? first_ : rest_[i - 1]; }
    // Only when there is exactly one.
    Resumer TakeFirst() {
        hasFirst_ = false;
        return std::move(first_);
    }
    void clear() {
        first_ = {};
        hasFirst_ = false;
        rest_.clear();
    }

private:
    Resumer first_;
    bool hasFirst_ = false;
    std::vector<Resumer> rest_;
};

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
    Continuations continuations;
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

// Task states come and go every frame (each delay makes one): their blocks are kept for reuse on
// the thread that frees them instead of going back to the heap.
void* PoolAllocate(size_t bytes);
void PoolFree(void* p, size_t bytes) noexcept;

template <class T>
struct PoolAllocator {
    using value_type = T;
    PoolAllocator() = default;
    template <class U>
    PoolAllocator(const PoolAllocator<U>&) noexcept {}
    T* allocate(size_t n) { return static_cast<T*>(PoolAllocate(n * sizeof(T))); }
    void deallocate(T* p, size_t n) noexcept { PoolFree(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const PoolAllocator<U>&) const noexcept { return true; }
};

template <class T>
std::shared_ptr<TaskState<T>> MakeTaskState() {
    return std::allocate_shared<TaskState<T>>(PoolAllocator<TaskState<T>>{});
}

}  // namespace engine::detail
