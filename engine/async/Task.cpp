/*
 * Supplies ready-made tasks, most of them without a coroutine frame. The delays give the scheduler
 * a resumer that finishes the task's state, and Await does so from the operation's callback.
 * WhenAll is a real coroutine.
 */
#include "engine/async/Task.h"

#include <algorithm>

#include "engine/async/AsyncScheduler.h"
#include "engine/scene/SceneManager.h"

namespace engine {

namespace {
// A task without a frame that the scheduler finishes when the wait ends.
std::pair<Task<void>, detail::Resumer> FramelessTask() {
    auto st = detail::MakeTaskState<void>();
    detail::Resumer r;
    r.kind = detail::Resumer::Kind::Complete;
    // Task and resumer share the state, so it outlasts a caller who drops the task.
    r.task = st;
    return {Task<void>(std::move(st)), std::move(r)};
}
}  // namespace

Task<void> CompletedTask() {
    auto st = detail::MakeTaskState<void>();
    st->done = true;
    return Task<void>(std::move(st));
}

Task<void> Delay(int milliseconds, DelayType type) {
    auto [task, r] = FramelessTask();
    // 250 ms becomes 0.25 s, and a negative delay becomes 0. Only DeltaTime passes false for the
    // flag.
    AsyncScheduler::Current().WaitSeconds(std::max(0, milliseconds) / 1000.0, type != DelayType::DeltaTime,
                                          std::move(r));
    return task;
}

Task<void> Delay(int milliseconds, bool ignoreTimeScale) {
    return Delay(milliseconds, ignoreTimeScale ? DelayType::UnscaledDeltaTime : DelayType::DeltaTime);
}

Task<void> DelayFrame(int frames) {
    auto [task, r] = FramelessTask();
    AsyncScheduler::Current().WaitFrames(frames, std::move(r));
    return task;
}

Task<void> Yield() { return DelayFrame(1); }

Task<void> WhenAll(std::vector<Task<void>> tasks) {
    std::exception_ptr first;
    // Tasks start eagerly, so awaiting them in turn does not run them one after another. The
    // exception kept is the first in list order, not in time.
    for (auto& t : tasks) {
        try {
            co_await t;
        } catch (...) {
            if (!first) first = std::current_exception();
        }
    }
    if (first) std::rethrow_exception(first);
}

Task<void> Await(std::shared_ptr<AsyncOperation> op) {
    if (!op || op->isDone()) return CompletedTask();
    auto st = detail::MakeTaskState<void>();
    std::weak_ptr<detail::TaskState<void>> weak = st;
    // The weak pointer makes the callback do nothing once every holder of the state is gone.
    op->OnCompleted([weak](AsyncOperation&) {
        if (auto s = weak.lock()) s->Finish();
    });
    return Task<void>(std::move(st));
}

detail::TaskAwaiter<void> operator co_await(const std::shared_ptr<AsyncOperation>& op) {
    auto st = Await(op).state();
    // The awaiter must own the state, because the temporary task from Await is already gone.
    return detail::TaskAwaiter<void>{st.get(), st};
}

}  // namespace engine
