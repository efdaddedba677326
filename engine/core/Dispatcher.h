#pragma once
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

// Work posted from any thread, run on the game thread at the start of a frame. A due time
// (engine unscaled seconds) holds an answer back until that frame, so simulated latency
// stays deterministic.
class Dispatcher {
public:
    void Post(std::function<void()> fn, double dueUnscaledTime = 0.0);
    // Runs every job that is due; jobs posted while draining wait for the next frame.
    void Drain(double nowUnscaled);
    size_t Pending() const;

private:
    struct Job {
        double due;
        uint64_t seq;
        std::function<void()> fn;
    };
    mutable std::mutex mutex_;
    std::vector<Job> jobs_;
    uint64_t seq_ = 0;
};

}  // namespace engine
