/*
 * Checks how web requests behave when several run at once, when one is aborted and when one is
 * left hanging at teardown. Server handlers may overlap, so the counters they share with the test
 * are atomic, while the requests themselves are read on the test's thread. Answers become visible
 * when frames are stepped, which the tests rely on to tell arrival from delivery.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/web/WebClient.h"
#include "support/EngineFixture.h"
#include "support/LoopbackServer.h"

namespace {

using testing_support::LoopbackRequest;
using testing_support::LoopbackResponse;

class WebClientThreadTest : public testing_support::EngineTest {
protected:
    // Steps frames, with real time between them, until every request is done.
    bool StepUntilDone(const std::vector<engine::WebRequest>& requests) {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < until) {
            bool all = true;
            // Asks each request without stopping early; a single unfinished one leaves the flag
            // false.
            for (auto& r : requests) all &= r.isDone();
            if (all) return true;
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
};

TEST_F(WebClientThreadTest, SeveralRequestsInFlightAtOnceEachGetTheirOwnAnswerOnTheMainThread) {
    testing_support::LoopbackServer server;
    std::atomic<int> inside{0}, most{0};
    server.On("POST", "/slow", [&](const LoopbackRequest& r) {
        int now = ++inside;
        // Raises the recorded peak to this handler's count. A failed exchange reloads seen, and
        // the loop ends once the peak is at least now: if 3 is stored first, a handler holding 2
        // reads 3 and leaves it.
        for (int seen = most.load(); now > seen && !most.compare_exchange_weak(seen, now);) {
        }
        // Holding each handler for 100 ms gives the others time to enter, so the peak can rise
        // above one.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        --inside;
        return LoopbackResponse{200, "answer-" + r.body, "text/plain", {}};
    });
    ASSERT_TRUE(server.Start());

    constexpr int kCount = 6;
    std::vector<engine::WebRequest> requests;
    for (int i = 0; i < kCount; ++i) {
        engine::WebRequest r(server.Url("/slow"), "POST");
        r.SetBody(std::to_string(i));
        r.Send();
        // The copy is stored after sending, and it is the copy that later shows the answer, so
        // copies share one request state.
        requests.push_back(r);
    }
    // The answers change a request only inside a frame, at the dispatcher.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // The wait is three times a handler's delay, yet without a frame no request may report done.
    for (auto& r : requests) EXPECT_FALSE(r.isDone());

    ASSERT_TRUE(StepUntilDone(requests));
    for (int i = 0; i < kCount; ++i) {
        EXPECT_EQ(requests[i].result(), engine::WebRequestResult::Success);
        EXPECT_EQ(requests[i].text(), "answer-" + std::to_string(i));
    }
    EXPECT_GT(most.load(), 1) << "the requests ran side by side";
    EXPECT_EQ(eng().Module<engine::WebClient>().inFlight(), 0u);
}

TEST_F(WebClientThreadTest, AbortedRequestsGetNoAnswerAndTheEngineCanGoWhileRequestsHang) {
    testing_support::LoopbackServer server;
    server.Hang("GET", "/hang", std::chrono::seconds(5));
    server.On("GET", "/ok", [](const LoopbackRequest&) { return LoopbackResponse{200, "ok", "text/plain", {}}; });
    ASSERT_TRUE(server.Start());

    engine::WebRequest hanging(server.Url("/hang")), aborted(server.Url("/hang")), ok(server.Url("/ok"));
    hanging.Send();
    aborted.Send();
    ok.Send();
    // Waits for the quick request alone, which shows that the two hanging ones do not hold it up.
    ASSERT_TRUE(StepUntilDone({ok}));
    aborted.Abort();
    EXPECT_TRUE(aborted.isDone());
    // An aborted request is done but keeps the result InProgress, so isDone by itself does not
    // mean an answer came.
    EXPECT_EQ(aborted.result(), engine::WebRequestResult::InProgress);
    EXPECT_EQ(aborted.error(), "Request aborted");
    for (int i = 0; i < 20; ++i) Step();
    EXPECT_FALSE(hanging.isDone());
    // `hanging` is still running when the engine (and its client) goes at teardown.
}

}  // namespace
