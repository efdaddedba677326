/*
 * Wakes whatever was waiting, in the way its kind needs: a bare handle, a task's frame, a routine
 * through its scheduler, or a frameless task state that is simply finished. Dead lets a caller
 * drop ended targets early, and Resume makes its own checks before it acts.
 */
#include "engine/async/Resumer.h"

#include <exception>

#include "engine/async/AsyncScheduler.h"
#include "engine/async/TaskState.h"
#include "engine/core/Log.h"

namespace engine::detail {

bool Resumer::Dead() const {
    switch (kind) {
        case Kind::Raw: return !handle;
        case Kind::Task: return !task->frame || task->BindingDead();
        case Kind::Routine: {
            auto run = routine.lock();
            return !run || run->stopped || run->stopRequested;
        }
        case Kind::Complete: return task->done;
        default: return true;
    }
}

void Resumer::Resume() const {
    switch (kind) {
        case Kind::Raw:
            if (!handle) return;
            // Only raw handles need this guard: a task stores its exception in its state and a
            // routine logs its own.
            try {
                handle.resume();
            } catch (const std::exception& e) {
                Log::Error("A coroutine threw: {}", e.what());
            } catch (...) {
                Log::Error("A coroutine threw an unknown exception");
            }
            return;
        // The caller keeps this resumer (and so its task) alive through the call.
        case Kind::Task: {
            if (!task->frame) return;
            if (task->BindingDead()) {
                task->CancelQuietly();
                return;
            }
            // Goes through the task's frame, which is cleared when the frame dies; the copy in
            // handle would dangle.
            task->frame.resume();
            return;
        }
        case Kind::Routine: {
            auto run = routine.lock();
            if (!run) return;
            // The handle may belong to a nested routine, so it is passed along with the run.
            run->scheduler->StepRoutine(run, handle);
            return;
        }
        case Kind::Complete:
            if (!task->done) task->Finish();
            return;
        default: return;
    }
}

}  // namespace engine::detail
