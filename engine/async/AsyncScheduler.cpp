/*
 * Holds suspended coroutines until their wait is due, and owns the routines and task frames still
 * pending. Waits go into one list per kind, and engine phase hooks drain them: frame, time and
 * condition waits after update, the others at the end of the frame or of a fixed step. A drain
 * detaches its work before resuming it, because resumed code may add waits. Routines run from one
 * suspension to the next in StepRoutine, and outside shutdown they end through EndRun, which
 * destroys the outermost frame.
 */
#include "engine/async/AsyncScheduler.h"

#include <algorithm>

#include "engine/async/Routine.h"
#include "engine/async/TaskState.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

namespace detail {
void ScheduleFrames(int frames, Resumer r) { AsyncScheduler::Current().WaitFrames(frames, std::move(r)); }
void ScheduleSeconds(double seconds, bool unscaled, Resumer r) {
    AsyncScheduler::Current().WaitSeconds(seconds, unscaled, std::move(r));
}
void ScheduleEndOfFrame(Resumer r) { AsyncScheduler::Current().WaitEndOfFrame(std::move(r)); }
void ScheduleFixedStep(Resumer r) { AsyncScheduler::Current().WaitFixedStep(std::move(r)); }
void ScheduleCondition(std::function<bool()> pred, bool resumeWhen, Resumer r, std::exception_ptr* error) {
    AsyncScheduler::Current().WaitCondition(std::move(pred), resumeWhen, std::move(r), error);
}
// The caller gets back the scheduler that took the frame, so unregistering reaches that one even
// if another engine is current by then.
AsyncScheduler* RegisterTaskFrame(TaskStateBase* state) {
    auto& s = AsyncScheduler::Current();
    s.AddFrame(state);
    return &s;
}
void UnregisterTaskFrame(AsyncScheduler* scheduler, TaskStateBase* state) {
    if (scheduler) scheduler->RemoveFrame(state);
}
}  // namespace detail

namespace {
// The last engine's scheduler: found once rather than per wait.
Engine* g_cachedEngine = nullptr;
AsyncScheduler* g_cached = nullptr;
}  // namespace

AsyncScheduler::AsyncScheduler(Engine& engine) : engine_(engine) {
    hooks_.push_back(engine_.AddPhaseHook(FramePhase::AfterUpdate, [this] { UpdateStep(); }));
    hooks_.push_back(engine_.AddPhaseHook(FramePhase::EndOfFrame, [this] { EndOfFrame(); }));
    hooks_.push_back(engine_.AddPhaseHook(FramePhase::FixedStepEnd, [this] { FixedStep(); }));
    deactivatedConn_ = engine_.onComponentDeactivated.Connect([this](Component& c) { OnOwnerGone(c); });
    destroyedConn_ = engine_.onComponentDestroyed.Connect([this](Component& c) { OnOwnerGone(c); });
}

AsyncScheduler::~AsyncScheduler() {
    // Set before anything is destroyed: destructors of coroutine locals run below, and a wait they
    // ask for is now ignored.
    shuttingDown_ = true;
    // Otherwise Current could return a destroyed scheduler, even for a new engine placed at the
    // same address.
    if (g_cached == this) {
        g_cached = nullptr;
        g_cachedEngine = nullptr;
    }
    for (int h : hooks_) engine_.RemovePhaseHook(h);
    engine_.onComponentDeactivated.Disconnect(deactivatedConn_);
    engine_.onComponentDestroyed.Disconnect(destroyedConn_);
    // Nothing is resumed from here on: drop the waits, then destroy the suspended frames.
    frameWaits_.clear();
    scaled_.clear();
    unscaled_.clear();
    scaledNow_.clear();
    unscaledNow_.clear();
    slots_.clear();
    conditions_.clear();
    endOfFrame_.clear();
    fixedStep_.clear();
    // Moved out, so that calls made while frames are destroyed find an empty map and not the one
    // being walked.
    auto byOwner = std::move(runsByOwner_);
    runsByOwner_.clear();
    for (auto& [owner, runs] : byOwner)
        for (auto& run : runs) {
            // Marked before the destroy, so that a stop or step requested from inside it returns
            // at once.
            run->stopped = true;
            if (auto root = std::exchange(run->root, {})) root.destroy();
        }
    runsById_.clear();
    // Walks a copy, because destroying one frame may unregister others and change the set.
    std::vector<detail::TaskStateBase*> live(frames_.begin(), frames_.end());
    for (auto* st : live) {
        // A state that has left the set may already be gone, so its pointer is checked against the
        // set before it is read.
        if (!frames_.count(st)) continue;
        st->done = true;
        st->canceled = true;
        st->continuations.clear();
        if (auto f = std::exchange(st->frame, {})) f.destroy();
        frames_.erase(st);
    }
}

AsyncScheduler& AsyncScheduler::Current() {
    Engine& e = Engine::Current();
    if (&e == g_cachedEngine && g_cached) return *g_cached;
    AsyncScheduler& s = e.Module<AsyncScheduler>();
    g_cachedEngine = &e;
    g_cached = &s;
    return s;
}

// Returns an index, which stays valid when slots_ grows, as a pointer would not. Freed slots are
// reused before the vector is extended.
uint32_t AsyncScheduler::TakeSlot(detail::Resumer r) {
    if (!freeSlots_.empty()) {
        uint32_t i = freeSlots_.back();
        freeSlots_.pop_back();
        slots_[i] = std::move(r);
        return i;
    }
    slots_.push_back(std::move(r));
    return static_cast<uint32_t>(slots_.size() - 1);
}

// To be called once per taken slot, when its entry leaves the heap; a second release would hand
// the same index to two waits.
detail::Resumer AsyncScheduler::ReleaseSlot(uint32_t slot) {
    detail::Resumer r = std::move(slots_[slot]);
    slots_[slot] = {};
    freeSlots_.push_back(slot);
    return r;
}

void AsyncScheduler::WaitFrames(int frames, detail::Resumer r) {
    if (shuttingDown_) return;
    // At least one frame ahead: a count of 0 or less asked in frame 10 is due in frame 11, just
    // like 1.
    frameWaits_.push_back({engine_.timeState().frameCount + std::max(1, frames), std::move(r)});
}

void AsyncScheduler::WaitSeconds(double seconds, bool unscaled, detail::Resumer r) {
    if (shuttingDown_) return;
    const auto& t = engine_.timeState();
    double now = unscaled ? t.unscaledTime : t.time;
    if (seconds <= 0.0) {
        // Always due next frame: a plain list in arrival order instead of the heap.
        (unscaled ? unscaledNow_ : scaledNow_).push_back({now, t.frameCount + 1, ++seq_, std::move(r)});
        return;
    }
    // At time 2.0 in frame 10, a wait of 0.5 gets due 2.5 and minFrame 11, so even a tiny wait
    // cannot end in the frame that asked for it.
    TimeWait w{now + seconds, t.frameCount + 1, ++seq_, TakeSlot(std::move(r))};
    TimeHeap& heap = unscaled ? unscaled_ : scaled_;
    heap.push_back(w);
    // Standard heaps keep the largest element in front; comparing by "later" puts the earliest due
    // time there instead, with the lower seq first on a tie.
    std::push_heap(heap.begin(), heap.end(), TimeWaitLater{});
}

void AsyncScheduler::WaitEndOfFrame(detail::Resumer r) {
    if (!shuttingDown_) endOfFrame_.push_back(std::move(r));
}

void AsyncScheduler::WaitFixedStep(detail::Resumer r) {
    if (!shuttingDown_) fixedStep_.push_back(std::move(r));
}

void AsyncScheduler::WaitCondition(std::function<bool()> pred, bool resumeWhen, detail::Resumer r,
                                   std::exception_ptr* error) {
    if (shuttingDown_) return;
    // The error pointer is kept as given, so what it points to must live as long as the wait.
    conditions_.push_back({engine_.timeState().frameCount + 1, std::move(pred), resumeWhen, std::move(r), error});
}

size_t AsyncScheduler::pendingWaits() const {
    return frameWaits_.size() + scaled_.size() + unscaled_.size() + scaledNow_.size() + unscaledNow_.size() +
           conditions_.size() + endOfFrame_.size() + fixedStep_.size();
}

// The order is fixed: frame waits, scaled time, unscaled time, then conditions. A condition
// therefore sees the changes made by coroutines resumed earlier in the same step.
void AsyncScheduler::UpdateStep() {
    const auto& t = engine_.timeState();
    const int64_t frame = t.frameCount;

    if (!frameWaits_.empty()) {
        // Waits added while resuming go to the fresh list and are not due before next frame.
        std::swap(frameWaits_, frameSpare_);
        frameKeep_.clear();
        for (auto& w : frameSpare_) {
            if (w.dueFrame <= frame) w.r.Resume();
            else frameKeep_.push_back(std::move(w));
        }
        frameSpare_.clear();
        if (!frameKeep_.empty()) {
            // Older waits that were kept go in front of those added during the loop, which
            // preserves arrival order.
            for (auto& w : frameWaits_) frameKeep_.push_back(std::move(w));
            std::swap(frameWaits_, frameKeep_);
            frameKeep_.clear();
        }
    }

    RunTimeHeap(scaled_, scaledNow_, t.time, frame);
    RunTimeHeap(unscaled_, unscaledNow_, t.unscaledTime, frame);

    if (!conditions_.empty()) {
        std::swap(conditions_, conditionSpare_);
        conditionKeep_.clear();
        for (auto& w : conditionSpare_) {
            // Conditions added this frame, including by the resumes above, are first polled in the
            // next one.
            if (w.minFrame > frame) {
                conditionKeep_.push_back(std::move(w));
                continue;
            }
            // A stopped routine or a task bound to a destroyed object is never polled: the
            // predicate may read that object.
            if (w.r.Dead()) {
                w.r.Resume();
                continue;
            }
            bool ready = false;
            // A throwing predicate ends its wait: the exception is stored for the waiter, if it
            // gave a place for it, and the waiter is resumed, so the throw does not cut the loop
            // short.
            try {
                // With resumeWhen true this waits until the predicate holds; with false it waits
                // for as long as it holds.
                ready = w.pred() == w.resumeWhen;
            } catch (...) {
                if (w.error) *w.error = std::current_exception();
                ready = true;
            }
            if (ready) w.r.Resume();
            else conditionKeep_.push_back(std::move(w));
        }
        conditionSpare_.clear();
        if (!conditionKeep_.empty()) {
            for (auto& w : conditions_) conditionKeep_.push_back(std::move(w));
            std::swap(conditions_, conditionKeep_);
            conditionKeep_.clear();
        }
    }
}

// Handles one clock. It returns early when nothing is due, takes a short path when only zero waits
// are due, and otherwise merges the heap with the due zero waits before resuming any.
void AsyncScheduler::RunTimeHeap(TimeHeap& heap, std::vector<ZeroWait>& zero, double now, int64_t frame) {
    // The zero waits due this frame are a prefix: they arrive in order of frame.
    size_t zeroDue = 0;
    while (zeroDue < zero.size() && zero[zeroDue].minFrame <= frame) ++zeroDue;
    // The tolerance absorbs rounding in summed times: a wait due at 2.5 ends when the clock reads
    // 2.4999999999 instead of a frame later.
    const bool heapDue = !heap.empty() && heap.front().due <= now + 1e-9;
    if (!heapDue && zeroDue == 0) return;
    if (!heapDue && zeroDue == zero.size()) {
        // Only zero waits, all due: resume them where they are; new ones go to a fresh list.
        std::vector<ZeroWait> run;
        // The two swaps leave the waits in run and give the list the spare's empty buffer, so
        // steady use needs no new allocation.
        run.swap(zeroSpare_);
        run.swap(zero);
        for (auto& w : run) w.r.Resume();
        run.clear();
        if (run.capacity() > zeroSpare_.capacity()) run.swap(zeroSpare_);
        return;
    }
    // Both lists merge in order of due time, then arrival, as one heap would give them.
    std::vector<detail::Resumer> due;
    due.swap(dueSpare_);
    due.clear();
    timeNotYet_.clear();
    size_t zi = 0;
    for (;;) {
        const bool h = !heap.empty() && heap.front().due <= now + 1e-9;
        const bool z = zi < zeroDue;
        if (!h && !z) break;
        // On equal due times the lower seq wins: a heap entry due at 2.0 with seq 7 comes after a
        // zero wait due at 2.0 with seq 5.
        if (h && (!z || (heap.front().due != zero[zi].due ? heap.front().due < zero[zi].due
                                                           : heap.front().seq < zero[zi].seq))) {
            std::pop_heap(heap.begin(), heap.end(), TimeWaitLater{});
            TimeWait w = heap.back();
            heap.pop_back();
            // Its time has come but its frame has not. It is set aside until the loop is over,
            // since pushing it back at once would pop it again without end.
            if (w.minFrame > frame) timeNotYet_.push_back(w);
            else due.push_back(ReleaseSlot(w.slot));
        } else {
            due.push_back(std::move(zero[zi++].r));
        }
    }
    for (const TimeWait& w : timeNotYet_) {
        heap.push_back(w);
        std::push_heap(heap.begin(), heap.end(), TimeWaitLater{});
    }
    // Removes the moved-from prefix before any resume, because resumed code may append to this
    // list.
    zero.erase(zero.begin(), zero.begin() + static_cast<std::ptrdiff_t>(zeroDue));
    // Resuming may add waits (and reuse slots), so the due list was taken out first.
    for (auto& r : due) r.Resume();
    due.clear();
    if (due.capacity() > dueSpare_.capacity()) due.swap(dueSpare_);
}

void AsyncScheduler::EndOfFrame() {
    if (endOfFrame_.empty()) return;
    // A waiter that asks for the end of frame again lands in the fresh list and is resumed at the
    // next one, not in this loop.
    std::swap(endOfFrame_, endSpare_);
    for (auto& r : endSpare_) r.Resume();
    endSpare_.clear();
}

void AsyncScheduler::FixedStep() {
    if (fixedStep_.empty()) return;
    // As in EndOfFrame, a waiter that asks again is due at the next fixed step.
    std::swap(fixedStep_, fixedSpare_);
    for (auto& r : fixedSpare_) r.Resume();
    fixedSpare_.clear();
}

// Routines.

uint64_t AsyncScheduler::Start(Behaviour& owner, Routine routine, std::string name) {
    auto h = routine.Release();
    // An empty routine gives 0, which no run uses, as ids start at 1.
    if (!h) return 0;
    auto run = std::make_shared<detail::RoutineRun>();
    run->id = ++nextRunId_;
    run->scheduler = this;
    run->owner = owner.handle();
    run->ownerId = owner.GetInstanceID();
    run->name = std::move(name);
    run->root = h;
    h.promise().run = run;
    runsByOwner_[run->ownerId].push_back(run);
    // Held weakly: of the two maps, only the one by owner keeps the run alive.
    runsById_[run->id] = run;
    uint64_t id = run->id;
    // The first step runs right here, up to the first suspension, and may finish or stop the run,
    // so both maps are filled before it.
    StepRoutine(run, h);
    return id;
}

void AsyncScheduler::StepRoutine(const std::shared_ptr<detail::RoutineRun>& run, std::coroutine_handle<> h) {
    if (run->stopped || run->stopRequested) return;
    // The resumed code may release the reference that run stands for; this copy keeps the run
    // alive for the checks after the step.
    auto keep = run;
    // A routine whose owner is gone is ended instead of resumed, as its body may use the owner.
    if (!Object::IsAlive(keep->owner)) {
        EndRun(keep);
        return;
    }
    // While this is set, StopRun only records the request, because destroying a coroutine that is
    // executing is undefined behaviour.
    keep->running = true;
    h.resume();
    keep->running = false;
    if (keep->finished || keep->stopRequested) EndRun(keep);
}

void AsyncScheduler::EndRun(const std::shared_ptr<detail::RoutineRun>& run) {
    if (run->stopped) return;
    // The argument may refer to the very element erased from the owner's list below, so a copy
    // holds the run.
    auto keep = run;
    // Set before the frame is destroyed, so that a stop asked for by a destructor inside it does
    // not enter here again.
    keep->stopped = true;
    runsById_.erase(keep->id);
    auto it = runsByOwner_.find(keep->ownerId);
    if (it != runsByOwner_.end()) {
        auto& v = it->second;
        v.erase(std::remove(v.begin(), v.end(), keep), v.end());
        if (v.empty()) runsByOwner_.erase(it);
    }
    // Destroying the outermost frame destroys the nested routines it awaits.
    if (auto root = std::exchange(keep->root, {})) root.destroy();
}

void AsyncScheduler::StopRun(const std::shared_ptr<detail::RoutineRun>& run) {
    if (run->stopped) return;
    if (run->running) {
        run->stopRequested = true;  // its step is on the stack; it ends at its next wait
        return;
    }
    EndRun(run);
}

void AsyncScheduler::Stop(uint64_t ownerId, uint64_t runId) {
    auto it = runsById_.find(runId);
    if (it == runsById_.end()) return;
    auto run = it->second.lock();
    // Both ids must match, so one owner cannot stop a routine of another.
    if (run && run->ownerId == ownerId) StopRun(run);
}

void AsyncScheduler::StopNamed(uint64_t ownerId, const std::string& name) {
    auto it = runsByOwner_.find(ownerId);
    if (it == runsByOwner_.end()) return;
    // Copied, because EndRun erases from this vector and drops the map entry when it becomes
    // empty.
    auto runs = it->second;
    for (auto& r : runs)
        if (!r->name.empty() && r->name == name) StopRun(r);
}

void AsyncScheduler::StopAll(uint64_t ownerId) {
    auto it = runsByOwner_.find(ownerId);
    if (it == runsByOwner_.end()) return;
    auto runs = it->second;
    for (auto& r : runs) StopRun(r);
}

// Turns false as soon as a stop is requested, even while the routine's last step is still on the
// stack.
bool AsyncScheduler::IsRunning(uint64_t runId) const {
    auto it = runsById_.find(runId);
    if (it == runsById_.end()) return false;
    auto run = it->second.lock();
    return run && !run->stopped && !run->stopRequested && !run->finished;
}

size_t AsyncScheduler::RunningRoutines(uint64_t ownerId) const {
    auto it = runsByOwner_.find(ownerId);
    if (it == runsByOwner_.end()) return 0;
    size_t n = 0;
    for (auto& r : it->second)
        if (!r->stopped && !r->stopRequested && !r->finished) ++n;
    return n;
}

// Called for both deactivation and destruction. A routine that deactivates its own owner is only
// marked here, and ends when its current step returns.
void AsyncScheduler::OnOwnerGone(Component& c) {
    if (runsByOwner_.empty()) return;
    StopAll(c.GetInstanceID());
}

}  // namespace engine
