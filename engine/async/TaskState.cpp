#include "engine/async/TaskState.h"

#include <exception>
#include <new>
#include <utility>

#include "engine/core/Log.h"

namespace engine::detail {

namespace {
// Free blocks by size class (16-byte steps up to 512 bytes), up to 4 MiB of each, as intrusive
// lists in plain thread-local storage; a second thread-local object frees them at thread exit.
constexpr size_t kStep = 16, kClasses = 32, kKeepBytes = size_t{4} << 20;
struct FreeBlock {
    FreeBlock* next;
};
struct FreeList {
    FreeBlock* head;
    size_t count;
};
thread_local FreeList t_free[kClasses];
thread_local bool t_registered = false;
thread_local bool t_gone = false;  // the thread is ending: blocks go straight back to the heap
struct PoolReaper {
    ~PoolReaper() {
        t_gone = true;
        for (FreeList& list : t_free)
            while (FreeBlock* b = list.head) {
                list.head = b->next;
                ::operator delete(b);
            }
    }
};
void RegisterReaper() {
    thread_local PoolReaper reaper;
    t_registered = true;
}
size_t ClassOf(size_t bytes) { return (bytes + kStep - 1) / kStep; }
}  // namespace

void* PoolAllocate(size_t bytes) {
    const size_t c = ClassOf(bytes);
    if (c == 0 || c > kClasses) return ::operator new(bytes);
    FreeList& list = t_free[c - 1];
    if (FreeBlock* b = list.head) {
        list.head = b->next;
        --list.count;
        return b;
    }
    if (!t_registered && !t_gone) RegisterReaper();
    return ::operator new(c * kStep);
}

void PoolFree(void* p, size_t bytes) noexcept {
    const size_t c = ClassOf(bytes);
    if (c == 0 || c > kClasses) {
        ::operator delete(p);
        return;
    }
    FreeList& list = t_free[c - 1];
    if (t_gone || !t_registered || list.count * c * kStep >= kKeepBytes) {
        ::operator delete(p);
        return;
    }
    auto* b = static_cast<FreeBlock*>(p);
    b->next = list.head;
    list.head = b;
    ++list.count;
}

TaskStateBase::~TaskStateBase() {
    if (!error || observed) return;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        Log::Error("Unhandled exception in a task: {}", e.what());
    } catch (...) {
        Log::Error("Unhandled exception in a task: unknown exception");
    }
}

void TaskStateBase::BindTo(const Object* obj) {
    if (!obj) return;
    bound = obj->handle();
    hasBinding = true;
}

void TaskStateBase::Finish() {
    if (done) return;
    done = true;
    if (continuations.empty()) return;
    if (continuations.size() == 1) {
        Resumer only = continuations.TakeFirst();
        only.Resume();
        return;
    }
    Continuations conts = std::move(continuations);
    continuations.clear();
    for (size_t i = 0; i < conts.size(); ++i) conts[i].Resume();
}

void TaskStateBase::CancelQuietly() {
    if (done) return;
    done = true;
    canceled = true;
    if (auto f = std::exchange(frame, {})) f.destroy();
    Continuations conts = std::move(continuations);
    continuations.clear();
    for (size_t i = 0; i < conts.size(); ++i) {
        Resumer& c = conts[i];
        // Tasks awaiting this one end the same way; a routine waiting on it stays until stopped.
        if ((c.kind == Resumer::Kind::Task || c.kind == Resumer::Kind::Complete) && c.task) {
            auto keep = c.task;
            keep->CancelQuietly();
        }
    }
}

bool TaskStateBase::AddContinuation(Resumer r) {
    if (done && !canceled) return false;
    if (canceled) {
        // Awaiting an ended-quietly task ends the awaiting task quietly too.
        if ((r.kind == Resumer::Kind::Task || r.kind == Resumer::Kind::Complete) && r.task) {
            auto keep = r.task;
            keep->CancelQuietly();
        }
        return true;
    }
    continuations.push_back(std::move(r));
    return true;
}

}  // namespace engine::detail
