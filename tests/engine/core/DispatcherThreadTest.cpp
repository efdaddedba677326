/*
 * Posts jobs from other threads and runs them by calling Drain on the test's own thread, checking
 * that none is lost, repeated or reordered. Time is simply the number handed to Drain, so due
 * times are tested without waiting on a real clock.
 */
#include <atomic>
#include <thread>

#include "engine/core/Dispatcher.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

TEST(DispatcherThreads, PostsFromSeveralThreadsAreAllRunOnceInPostOrderPerThread) {
    Dispatcher d;
    constexpr int kThreads = 4, kEach = 500;
    std::vector<std::vector<int>> seen(kThreads);
    // Holds the producers in a yield loop until the last one exists, so their posts overlap.
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            while (!go) std::this_thread::yield();
            // The push takes no lock, which relies on jobs running inside Drain on the test's
            // thread.
            for (int i = 0; i < kEach; ++i) d.Post([&seen, t, i] { seen[t].push_back(i); });
        });
    go = true;
    // Drain while the producers are still posting.
    double now = 0;
    while (true) {
        d.Drain(now += 1.0 / 60);
        bool producing = false;
        for (auto& s : seen) producing = producing || s.size() < static_cast<size_t>(kEach);
        if (!producing) break;
        std::this_thread::yield();
    }
    for (auto& th : threads) th.join();
    d.Drain(now + 1);
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(seen[t].size(), static_cast<size_t>(kEach));
        for (int i = 0; i < kEach; ++i) ASSERT_EQ(seen[t][i], i);
    }
    EXPECT_EQ(d.Pending(), 0u);
}

TEST(DispatcherThreads, DueJobsWaitForTheirTimeAndRunInDueOrder) {
    Dispatcher d;
    std::vector<int> order;
    std::thread producer([&] {
        d.Post([&] { order.push_back(3); }, 0.3);
        d.Post([&] { order.push_back(1); }, 0.1);
        // Same due time as the job before it, so post order decides: 1, then 2.
        d.Post([&] { order.push_back(2); }, 0.1);
    });
    producer.join();
    d.Drain(0.05);
    EXPECT_TRUE(order.empty());
    d.Drain(0.2);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    d.Drain(0.3);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

}  // namespace
