#pragma once
#include <deque>
#include <functional>
#include <mutex>
#include <vector>

#include "engine/core/Component.h"

namespace QUAV {

// Runs on the main thread, one per frame, the work that outside callbacks hand over. AddJob is
// safe from any thread; everything else is for the main thread. Jobs of one AddJob call stay
// together in the queue.
class MainThreadJobQueue : public engine::Behaviour {
public:
    using Job = std::function<void()>;

    // The registered queue; the first call creates it (on an object kept across scene loads).
    // Main thread only: other threads use the queue they were given.
    static MainThreadJobQueue* wkr();

    template <class... J>
    void AddJob(J&&... jobs) {
        std::vector<Job> batch;
        batch.reserve(sizeof...(J));
        (batch.emplace_back(std::forward<J>(jobs)), ...);
        AddJobs(std::move(batch));
    }
    void AddJobs(std::vector<Job> jobs);
    size_t PendingJobs() const;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool TakeOne(Job& out);
    static void RunGuarded(const Job& job);

    mutable std::mutex lock_;
    std::deque<Job> jobs_;
};

}  // namespace QUAV
