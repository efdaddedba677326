/*
 * Collects jobs under a lock and runs the due ones on the thread that calls Drain, ordered by due
 * time and then by posting order.
 */
#include "engine/core/Dispatcher.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

void Dispatcher::Post(std::function<void()> fn, double due) {
    std::lock_guard lock(mutex_);
    jobs_.push_back({due, seq_++, std::move(fn)});
}

void Dispatcher::Drain(double now) {
    std::vector<Job> ready;
    {
        std::lock_guard lock(mutex_);
        auto split = std::stable_partition(jobs_.begin(), jobs_.end(), [now](const Job& j) { return j.due > now; });
        ready.assign(std::make_move_iterator(split), std::make_move_iterator(jobs_.end()));
        jobs_.erase(split, jobs_.end());
    }
    std::sort(ready.begin(), ready.end(), [](const Job& a, const Job& b) {
        return a.due != b.due ? a.due < b.due : a.seq < b.seq;
    });
    // The lock is already released, so a job may call Post itself; what it adds lands in jobs_,
    // not in ready.
    for (auto& j : ready) Guarded("main-thread dispatcher", j.fn);
}

size_t Dispatcher::Pending() const {
    std::lock_guard lock(mutex_);
    return jobs_.size();
}

}  // namespace engine
