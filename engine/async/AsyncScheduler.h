#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/async/Resumer.h"
#include "engine/core/Engine.h"

namespace engine {

class AsyncScheduler;
class Behaviour;
class Component;
class Routine;

namespace detail {
// One started routine: its outermost frame, owner and name.
struct RoutineRun {
    uint64_t id = 0;
    AsyncScheduler* scheduler = nullptr;
    Handle owner;
    uint64_t ownerId = 0;
    std::string name;                // set when started by name
    std::coroutine_handle<> root;    // owned
    bool running = false;            // a step is on the stack
    bool finished = false;
    bool stopRequested = false;      // stop asked during a step; ends when the step returns
    bool stopped = false;
};
}  // namespace detail

// Per-engine state of routines and tasks: the waits, the routines by owner and every live task
// frame. Destroying it (with the engine) destroys pending frames without resuming them.
class AsyncScheduler : public EngineModule {
public:
    explicit AsyncScheduler(Engine& engine);
    ~AsyncScheduler() override;
    static AsyncScheduler& Current();

    void WaitFrames(int frames, detail::Resumer r);
    void WaitSeconds(double seconds, bool unscaled, detail::Resumer r);
    void WaitEndOfFrame(detail::Resumer r);
    void WaitFixedStep(detail::Resumer r);
    void WaitCondition(std::function<bool()> pred, bool resumeWhen, detail::Resumer r, std::exception_ptr* error);

    // Routines.
    uint64_t Start(Behaviour& owner, Routine routine, std::string name);
    void Stop(uint64_t ownerId, uint64_t runId);
    void StopNamed(uint64_t ownerId, const std::string& name);
    void StopAll(uint64_t ownerId);
    bool IsRunning(uint64_t runId) const;
    size_t RunningRoutines(uint64_t ownerId) const;
    void StepRoutine(const std::shared_ptr<detail::RoutineRun>& run, std::coroutine_handle<> h);

    // Task frames, destroyed with the scheduler when still pending.
    void AddFrame(detail::TaskStateBase* state) { frames_.insert(state); }
    void RemoveFrame(detail::TaskStateBase* state) { frames_.erase(state); }
    size_t liveTaskFrames() const { return frames_.size(); }
    size_t pendingWaits() const;

private:
    struct FrameWait {
        int64_t dueFrame;
        detail::Resumer r;
    };
    // Heap entries stay small; the resumers live in slots.
    struct TimeWait {
        double due;
        int64_t minFrame;
        uint64_t seq;
        uint32_t slot;
    };
    struct TimeWaitLater {
        bool operator()(const TimeWait& a, const TimeWait& b) const {
            return a.due != b.due ? a.due > b.due : a.seq > b.seq;
        }
    };
    // A wait of no time: due at the next frame's update step, kept in arrival order.
    struct ZeroWait {
        double due;
        int64_t minFrame;
        uint64_t seq;
        detail::Resumer r;
    };
    struct ConditionWait {
        int64_t minFrame;
        std::function<bool()> pred;
        bool resumeWhen;
        detail::Resumer r;
        std::exception_ptr* error;
    };
    using TimeHeap = std::vector<TimeWait>;

    void UpdateStep();
    void RunTimeHeap(TimeHeap& heap, std::vector<ZeroWait>& zero, double now, int64_t frame);
    void EndOfFrame();
    void FixedStep();
    void OnOwnerGone(Component& c);
    void EndRun(const std::shared_ptr<detail::RoutineRun>& run);
    void StopRun(const std::shared_ptr<detail::RoutineRun>& run);

    Engine& engine_;
    bool shuttingDown_ = false;
    uint32_t TakeSlot(detail::Resumer r);
    detail::Resumer ReleaseSlot(uint32_t slot);

    // Each list has a spare that keeps its capacity between frames.
    std::vector<FrameWait> frameWaits_, frameSpare_, frameKeep_;
    TimeHeap scaled_, unscaled_;
    std::vector<TimeWait> timeNotYet_;
    std::vector<ZeroWait> scaledNow_, unscaledNow_, zeroSpare_;
    std::vector<detail::Resumer> dueSpare_;
    std::vector<detail::Resumer> slots_;
    std::vector<uint32_t> freeSlots_;
    std::vector<ConditionWait> conditions_, conditionSpare_, conditionKeep_;
    std::vector<detail::Resumer> endOfFrame_, endSpare_, fixedStep_, fixedSpare_;
    uint64_t seq_ = 0;

    std::unordered_map<uint64_t, std::vector<std::shared_ptr<detail::RoutineRun>>> runsByOwner_;
    std::unordered_map<uint64_t, std::weak_ptr<detail::RoutineRun>> runsById_;
    uint64_t nextRunId_ = 0;

    std::unordered_set<detail::TaskStateBase*> frames_;
    std::vector<int> hooks_;
    int deactivatedConn_ = 0, destroyedConn_ = 0;
};

}  // namespace engine
