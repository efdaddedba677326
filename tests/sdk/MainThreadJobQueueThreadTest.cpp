/*
 * Drives a job queue inside a test engine and records what ran, on which frame and in what order.
 * Tests enqueue callables through the shared queue, advance frames with Step or destroy the queue,
 * then inspect a local vector, a flag or the captured log. The jobs capture those locals by
 * reference, so they have to run before the test body ends. The last test adds jobs from several
 * threads while the main thread alone steps frames and touches the results.
 */
#include <atomic>
#include <chrono>
#include <thread>

#include "engine/core/Find.h"
#include "sdk/MainThreadJobQueue.h"
#include "support/EngineFixture.h"

using namespace engine;
using QUAV::MainThreadJobQueue;

namespace {

class JobQueueTest : public testing_support::EngineTest {
protected:
    // The first call creates the queue, so a test has none until it uses q() or wkr().
    MainThreadJobQueue& q() { return *MainThreadJobQueue::wkr(); }
};

TEST_F(JobQueueTest, RunsOneJobPerFrameInOrderAndSkipsNullJobs) {
    std::vector<std::pair<int, int64_t>> ran;  // job, frame
    auto job = [&](int n) { return [&, n] { ran.emplace_back(n, Time::frameCount()); }; };
    q().AddJob(job(1), MainThreadJobQueue::Job{}, job(2));
    q().AddJob(job(3));
    // Four entries are waiting, counting the null one, so six frames leave two to spare.
    Step(6);
    ASSERT_EQ(ran.size(), 3u);
    EXPECT_EQ(ran[0].first, 1);
    EXPECT_EQ(ran[1].first, 2);
    EXPECT_EQ(ran[2].first, 3);
    // The null job took its own frame.
    EXPECT_EQ(ran[1].second, ran[0].second + 2);
    // Job 3 came from a separate AddJob call yet follows without a gap: with job 1 on frame 10,
    // job 2 runs on 12 and job 3 on 13.
    EXPECT_EQ(ran[2].second, ran[1].second + 1);
}

TEST_F(JobQueueTest, AThrowingJobIsLoggedWithItsInnermostErrorAndTheNextJobRunsNextFrame) {
    bool after = false;
    q().AddJob([] { throw std::runtime_error("boom"); },
               [] {
                   try {
                       throw std::out_of_range("inner cause");
                   } catch (...) {
                       // Called while the out_of_range is being handled, so that one becomes the
                       // nested exception, and its text is what the log is expected to show.
                       std::throw_with_nested(std::runtime_error("outer"));
                   }
               },
               [&] { after = true; });
    Step();
    EXPECT_TRUE(log().Contains("[Pelmar3rdLib]==>: boom<=="));
    // Only the first job has run so far: a throw uses up its frame and does not pull the next job
    // forward.
    EXPECT_FALSE(log().ContainsSubstring("inner cause"));
    EXPECT_FALSE(after);
    Step();
    EXPECT_TRUE(log().Contains("[Pelmar3rdLib]==>: inner cause<=="));
    EXPECT_FALSE(after);
    Step();
    EXPECT_TRUE(after);
}

TEST_F(JobQueueTest, DestroyingTheQueueRunsEveryJobLeftAtOnceInOrder) {
    std::vector<int> ran;
    for (int i = 0; i < 5; ++i) q().AddJob([&ran, i] { ran.push_back(i); });
    q().AddJob([] { throw std::runtime_error("late"); }, [&ran] { ran.push_back(5); });
    // No Step follows, so all seven jobs have to run inside this call. The sixth throws, and the
    // seventh must still push 5.
    Object::DestroyImmediate(q().gameObject());
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_TRUE(log().Contains("[Pelmar3rdLib]==>: late<=="));
}

TEST_F(JobQueueTest, TheFirstUseCreatesOneQueueAndASecondComponentRemovesItself) {
    MainThreadJobQueue* first = MainThreadJobQueue::wkr();
    EXPECT_EQ(MainThreadJobQueue::wkr(), first);
    // Counted after two calls to wkr(), so finding the existing queue adds no warning of its own.
    EXPECT_EQ(log().CountAtLevel(LogLevel::Warning), 1);
    EXPECT_EQ(first->gameObject()->name(), "MainThreadJobQueue");
    EXPECT_EQ(FindObjectsOfType<MainThreadJobQueue>().size(), 1u);

    GameObject* other = LoadOne(R"({"objects": [{"name": "Other", "components": [{"type": "QUAV.MainThreadJobQueue"}]}]})");
    Step();
    EXPECT_EQ(FindObjectsOfType<MainThreadJobQueue>().size(), 1u);
    EXPECT_EQ(other->GetComponent<MainThreadJobQueue>(), nullptr);
    EXPECT_TRUE(Object::IsAlive(other->handle())) << "the component goes, not its object";
    EXPECT_EQ(MainThreadJobQueue::wkr(), first);
}

// Producers on several threads add batches while the main thread runs the queue: every job
// runs once, and the jobs of one batch run on consecutive frames.
TEST_F(JobQueueTest, BatchesFromSeveralProducerThreadsStayTogetherAndNoneIsLost) {
    constexpr int kThreads = 4, kBatches = 40, kBatchSize = 3;
    constexpr int kTotal = kThreads * kBatches * kBatchSize;
    // Fetched on the main thread before a producer starts, so creation happens here and the
    // threads only use the reference.
    MainThreadJobQueue& queue = q();
    std::vector<int> ran;  // main thread only
    // Holds the producers back until all of them exist, so that their batches overlap.
    std::atomic<bool> go{false};
    std::vector<std::thread> producers;
    for (int t = 0; t < kThreads; ++t)
        producers.emplace_back([&, t] {
            while (!go) std::this_thread::yield();
            for (int b = 0; b < kBatches; ++b) {
                // Gives each batch its own multiple of three: t = 1 and b = 2 give (40 + 2) * 3 =
                // 126, and its jobs record 126, 127 and 128.
                int base = (t * kBatches + b) * kBatchSize;
                queue.AddJob([&ran, base] { ran.push_back(base); }, [&ran, base] { ran.push_back(base + 1); },
                             [&ran, base] { ran.push_back(base + 2); });
            }
        });
    go = true;
    // Frames are much faster than thread start-up, so the bound is real time, not frames.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (static_cast<int>(ran.size()) < kTotal && std::chrono::steady_clock::now() < deadline) Step();
    // Needed after a timeout too, because destroying a thread that is still joinable ends the
    // process.
    for (auto& p : producers) p.join();
    // Runs what was added last; a job that ran twice would also push the size above 480.
    Step(2);
    ASSERT_EQ(ran.size(), static_cast<size_t>(kTotal));
    std::vector<bool> seen(kTotal, false);
    // The size check above keeps i + 1 and i + 2 in range, as 480 divides evenly by three.
    for (size_t i = 0; i < ran.size(); i += kBatchSize) {
        ASSERT_EQ(ran[i] % kBatchSize, 0) << "a batch was split at " << i;
        EXPECT_EQ(ran[i + 1], ran[i] + 1);
        EXPECT_EQ(ran[i + 2], ran[i] + 2);
        for (int k = 0; k < kBatchSize; ++k) seen[ran[i + k]] = true;
    }
    EXPECT_EQ(std::count(seen.begin(), seen.end(), true), kTotal);
}

}  // namespace
