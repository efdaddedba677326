/*
 * Exercises a service that journals analytics events and a remote config service that answers
 * requests after a set latency. Events are logged from the main thread or from several worker
 * threads and then read back through the journal, while the config test moves the engine clock
 * with Step so that answers fall due. Both services are modules of the fixture's engine, and the
 * worker test fetches its module before any thread starts.
 */
#include <algorithm>
#include <thread>

#include "engine/services/AnalyticsService.h"
#include "engine/services/RemoteConfigService.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class AnalyticsServiceTest : public testing_support::EngineTest {
protected:
    AnalyticsService& svc() { return eng().Module<AnalyticsService>(); }
};

TEST_F(AnalyticsServiceTest, JournalKeepsEventsParametersAndTypesInOrder) {
    Step(3);
    svc().LogEvent("open_app");
    svc().LogEvent("level_start", {AnalyticsParameter::Long("level", 3), AnalyticsParameter::Double("time_play", 1.5),
                                   AnalyticsParameter::String("play_mode", "0_3")});
    auto journal = svc().Journal();
    ASSERT_EQ(journal.size(), 2u);
    EXPECT_EQ(journal[0].name, "open_app");
    EXPECT_TRUE(journal[0].parameters.empty());
    // Three steps were taken before the first event, so its frame number is 3.
    EXPECT_EQ(journal[0].frame, 3);
    ASSERT_EQ(journal[1].parameters.size(), 3u);
    EXPECT_TRUE(journal[1].parameters[0].IsLong());
    EXPECT_TRUE(journal[1].parameters[1].IsDouble());
    EXPECT_TRUE(journal[1].parameters[2].IsString());
    EXPECT_EQ(journal[1].Find("time_play")->Text(), "1.5");
    EXPECT_EQ(journal[1].Find("level")->Text(), "3");
    // Find gives a null pointer for an unknown name, so the dereferences above rely on those names
    // being in the event.
    EXPECT_EQ(journal[1].Find("missing"), nullptr);
    EXPECT_EQ(svc().Count("level_start"), 1u);
}

TEST_F(AnalyticsServiceTest, AFailingClientThrowsAndRecordsNothing) {
    svc().SetFailing(true);
    EXPECT_THROW(svc().LogEvent("x"), std::runtime_error);
    svc().SetFailing(false);
    svc().LogEvent("y");
    // Without a name Count takes in every event, so 1 means that the failed "x" left no trace.
    EXPECT_EQ(svc().Count(), 1u);
}

TEST_F(AnalyticsServiceTest, SendsFromSeveralThreadsAllArriveInEachSendersOrder) {
    constexpr int kThreads = 4, kEach = 200;
    AnalyticsService& service = svc();  // modules are made on the main thread
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&service, t] {
            for (int i = 0; i < kEach; ++i)
                service.LogEvent("e" + std::to_string(t), {AnalyticsParameter::Long("i", i)});
        });
    // Joining first makes the journal complete before it is read.
    for (auto& th : threads) th.join();
    auto journal = svc().Journal();
    ASSERT_EQ(journal.size(), static_cast<size_t>(kThreads * kEach));
    // next[t] holds the number expected next from sender t. Events of different senders may mix
    // freely, but those named "e2" must carry 0, 1, 2 and so on.
    std::vector<int64_t> next(kThreads, 0);
    for (auto& e : journal) {
        int t = e.name[1] - '0';
        EXPECT_FALSE(e.mainThread);
        // Events sent off the main thread carry -1 in place of a frame number.
        EXPECT_EQ(e.frame, -1);
        EXPECT_EQ(std::get<int64_t>(e.parameters[0].value), next[t]++);
    }
}

// Many requests in flight across frames: each answer arrives on the main thread, in the
// order of its due time, and the worker never holds a frame's answers back.
TEST_F(AnalyticsServiceTest, RemoteServiceAnswersManyRequestsInDueOrderOnTheMainThread) {
    auto& rc = eng().Module<RemoteConfigService>();
    rc.SetServerTable({{"k", "v"}});
    std::vector<int> order;
    std::vector<std::pair<double, int>> due;
    bool allOnMain = true;
    for (int i = 0; i < 40; ++i) {
        // Latencies fall from 0.40 to 0.01 seconds while the clock advances on every third
        // request, so due order is neither send order nor its exact reverse.
        rc.SetLatency((40 - i) * 0.01);  // later requests are due earlier
        // The due time is worked out from the clock before the request is sent. In the sort below,
        // equal times would fall back to the request number.
        due.emplace_back(eng().timeState().unscaledTime + rc.latency(), i);
        rc.CheckAndFixDependencies([&, i](DependencyStatus) {
            order.push_back(i);
            allOnMain = allOnMain && eng().IsMainThread();
        });
        if (i % 3 == 0) Step();
    }
    // One second is longer than the largest latency of 0.4, so every callback has run before the
    // locals it refers to are compared.
    StepSeconds(1.f);
    std::sort(due.begin(), due.end());
    std::vector<int> expected;
    for (auto& d : due) expected.push_back(d.second);
    EXPECT_EQ(order, expected);
    EXPECT_TRUE(allOnMain);
    EXPECT_FALSE(rc.HasThreadedWork());
}

}  // namespace
