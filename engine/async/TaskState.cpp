#include "engine/async/TaskState.h"

#include <exception>
#include <utility>

#include "engine/core/Log.h"

namespace engine::detail {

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
    auto conts = std::move(continuations);
    continuations.clear();
    for (auto& c : conts) c.Resume();
}

void TaskStateBase::CancelQuietly() {
    if (done) return;
    done = true;
    canceled = true;
    if (auto f = std::exchange(frame, {})) f.destroy();
    auto conts = std::move(continuations);
    continuations.clear();
    for (auto& c : conts) {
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
