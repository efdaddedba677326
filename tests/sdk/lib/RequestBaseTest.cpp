/*
 * Sends real HTTP requests to a loopback server and checks what comes back through the request
 * handle, the callbacks and the log. SetUp registers the routes and starts the server; Finish then
 * sends a request and steps engine frames until its task completes, since the send advances with
 * the frames. The handle, the callback's argument and the returned object are views of one shared
 * request, so a test may read the result from whichever it holds. A failure is logged before the
 * fail callback runs, and the log must hold the address without its query and user info.
 */
#include "sdk/lib/RequestBase.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <stdexcept>
#include <thread>

#include "support/EngineFixture.h"
#include "support/LoopbackServer.h"

namespace {

using QUAV::Lib::RequestBase;
using testing_support::LoopbackRequest;
using testing_support::LoopbackResponse;
using testing_support::LoopbackServer;
using Type = RequestBase::RequestType;

class RequestBaseTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // "/missing" is deliberately not registered here: the server's own 404 for an unknown
        // route is one of the tested answers. "/gone" gives a 404 from a registered handler.
        server_.On("GET", "/token", [](const LoopbackRequest&) {
            return LoopbackResponse{200, R"({"ok":true})", "application/json", {{"X-Access-Token", "tok-123"}}};
        });
        server_.On("GET", "/plain", [](const LoopbackRequest&) { return LoopbackResponse{200, "plain", "text/plain", {}}; });
        // The echo puts the method before the body, so one response text proves both: a PUT of
        // {"b":2} comes back as PUT:{"b":2}, and an empty PUT as "PUT:".
        for (const char* method : {"POST", "PUT", "DELETE"})
            server_.On(method, "/echo", [](const LoopbackRequest& r) {
                return LoopbackResponse{200, r.method + ":" + r.body, "application/json", {}};
            });
        server_.On("GET", "/gone", [](const LoopbackRequest&) { return LoopbackResponse{404, "gone", "text/plain", {}}; });
        server_.Hang("GET", "/hang");
        ASSERT_TRUE(server_.Start());
    }

    // Runs the send to its end: real time passes between frames while the answer is on its way.
    RequestBase Finish(RequestBase request, RequestBase::Callback onDone, RequestBase::Callback onFail,
                       bool realTime = true) {
        engine::Task<RequestBase> task = request.Send(std::move(onDone), std::move(onFail));
        // The limit is wall-clock time, not engine time, so a send that never completes ends in a
        // failed expectation instead of an endless loop.
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!task.IsCompleted() && std::chrono::steady_clock::now() < until) {
            Step();
            ++frames_;
            // The loopback answer needs real time to arrive. The timeout test turns the pause off:
            // its 24000 frames at 1 ms or more would take at least 24 s and run past the 20 s
            // limit above.
            if (realTime) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // A fatal assertion can't be used in a function that returns a value, so the test goes on
        // to GetResult even when this check fails.
        EXPECT_TRUE(task.IsCompleted());
        return task.GetResult();
    }

    bool AnyLineContains(const std::string& text) const {
        // The fixture's log() isn't const, hence the cast; the lines are just read.
        for (auto& line : const_cast<RequestBaseTest*>(this)->log().Lines())
            if (line.text.find(text) != std::string::npos) return true;
        return false;
    }

    LoopbackServer server_;
    int64_t frames_ = 0;
};

struct Outcome {
    int done = 0, fail = 0;
    // The number of log lines at the moment the fail callback ran, which lets the test find the
    // line written just before it.
    size_t logLinesAtFail = 0;
};

struct WebCase {
    const char* name;
    std::optional<Type> type;  // none: the GET constructor
    std::string path;          // "closed" for a port where nothing listens
    std::string postData;
    engine::WebRequestResult result;
    int64_t status;
    std::string body;
    std::string serverMethod;  // what the server saw (empty: not reached)
    std::string serverBody;
};

TEST_F(RequestBaseTest, AnswersReachTheRightCallbackWithTheirStatusBodyAndHeaders) {
    using R = engine::WebRequestResult;
    const std::vector<WebCase> cases = {
        {"json with a token", std::nullopt, "/token", "", R::Success, 200, R"({"ok":true})", "GET", ""},
        {"missing route", std::nullopt, "/missing", "", R::ProtocolError, 404, "", "", ""},
        {"closed port", std::nullopt, "closed", "", R::ConnectionError, 0, "", "", ""},
        {"POST", Type::POST, "/echo", R"({"a":1})", R::Success, 200, R"(POST:{"a":1})", "POST", R"({"a":1})"},
        {"PUT", Type::PUT, "/echo", R"({"b":2})", R::Success, 200, R"(PUT:{"b":2})", "PUT", R"({"b":2})"},
        {"DELETE", Type::DELETE, "/echo", R"({"c":3})", R::Success, 200, R"(DELETE:{"c":3})", "DELETE", R"({"c":3})"},
        {"empty POST", Type::POST, "/echo", "", R::Success, 200, "POST:", "POST", ""},
        {"empty PUT", Type::PUT, "/echo", "", R::Success, 200, "PUT:", "PUT", ""},
        {"empty DELETE", Type::DELETE, "/echo", "", R::Success, 200, "DELETE:", "DELETE", ""},
    };
    for (const WebCase& c : cases) {
        SCOPED_TRACE(c.name);
        log().Clear();
        // The server is shared by the whole table, so its received list keeps growing and is
        // compared with this starting size.
        const size_t receivedBefore = server_.Received().size();
        const std::string url = c.path == "closed"
                                    ? "http://127.0.0.1:" + std::to_string(LoopbackServer::ClosedPort()) + "/x"
                                    : server_.Url(c.path);
        // With a type given, the constructor taking a body is used; without one, the constructor
        // taking just the address makes a GET.
        RequestBase request = c.type ? RequestBase(url, c.postData, *c.type) : RequestBase(url);
        Outcome seen;
        RequestBase back = Finish(
            request, [&](RequestBase) { ++seen.done; },
            [&](RequestBase) {
                ++seen.fail;
                seen.logLinesAtFail = log().Lines().size();
            });

        EXPECT_TRUE(back.isDone());
        EXPECT_EQ(back.request.result(), c.result);
        EXPECT_EQ(back.responseCode(), c.status);
        // Finish received a copy of the handle, yet the caller's handle shows the status too.
        EXPECT_EQ(request.responseCode(), c.status) << "the handle shares its request";
        const bool ok = c.result == R::Success;
        // Exactly one of the two callbacks runs, and it runs once: success gives 1 and 0, a
        // protocol or connection error 0 and 1.
        EXPECT_EQ(seen.done, ok ? 1 : 0);
        EXPECT_EQ(seen.fail, ok ? 0 : 1);
        if (ok) {
            EXPECT_EQ(back.response(), c.body);
            EXPECT_EQ(back.responseData(), std::vector<uint8_t>(c.body.begin(), c.body.end()));
            EXPECT_FLOAT_EQ(back.progress(), 1.f);
        } else {
            // the failure is logged before onFail runs
            const std::string head = "send request--> " + engine::RedactUrl(url) + "---- FAIL!!! \n " +
                                     std::string(engine::EnumName(c.result)) + "\n ";
            ASSERT_GE(seen.logLinesAtFail, 1u);
            // The last line that existed when the callback began. Reading the newest line now
            // could pick up something logged afterwards and would not prove the order.
            const auto& line = log().Lines()[seen.logLinesAtFail - 1];
            EXPECT_EQ(line.level, engine::LogLevel::Error);
            // Searching backwards from position 0 can match just at the start, so this is a prefix
            // test; the error text that follows is left open because it differs between failures.
            EXPECT_EQ(line.text.rfind(head, 0), 0u) << line.text;
            EXPECT_FALSE(back.request.error().empty());
            if (c.result == R::ProtocolError) {
                EXPECT_EQ(back.request.error(), "HTTP/1.1 404 Not Found");
            }
        }
        auto received = server_.Received();
        if (!c.serverMethod.empty()) {
            // One request must reach the server per send. This also guards back() below, which
            // would be undefined on an empty list.
            ASSERT_EQ(received.size(), receivedBefore + 1);
            const LoopbackRequest& got = received.back();
            EXPECT_EQ(got.method, c.serverMethod);
            EXPECT_EQ(got.body, c.serverBody);
            EXPECT_EQ(got.Header("Content-Type").value_or(""), "application/json");
            EXPECT_EQ(got.Header("Accept").value_or(""), "application/json");
        }
    }
}

TEST_F(RequestBaseTest, TheAccessTokenAndHeadersAreReadIgnoringCase) {
    RequestBase withToken = Finish(RequestBase(server_.Url("/token")), nullptr, nullptr);
    // The server sends the header as "X-Access-Token"; the lookup must find it whatever case the
    // HTTP layer hands over.
    EXPECT_EQ(withToken.access_token().value_or(""), "tok-123");
    EXPECT_EQ(withToken.getResHeader("content-type").value_or(""), "application/json");
    EXPECT_EQ(withToken.getResHeader("CONTENT-TYPE").value_or(""), "application/json");

    RequestBase without = Finish(RequestBase(server_.Url("/plain")), nullptr, nullptr);
    EXPECT_EQ(without.response(), "plain");
    EXPECT_FALSE(without.access_token().has_value());
    EXPECT_FALSE(without.getResHeader("x-missing").has_value());
}

TEST_F(RequestBaseTest, SetHeaderChainsAndTheJsonHeadersWin) {
    RequestBase request(server_.Url("/echo"), "{}", Type::POST);
    // "x-one" replaces "X-One" because names are compared without case, so the server sees "2".
    // The text/plain type set here loses to the JSON type that the send applies.
    RequestBase& same = request.setHeader("X-One", "1").setHeader("Content-Type", "text/plain").setHeader("x-one", "2");
    // The setter returns the same object, not a copy; a copy would lose the chained headers.
    EXPECT_EQ(&same, &request);
    Finish(request, nullptr, nullptr);
    auto got = server_.Received().back();
    EXPECT_EQ(got.Header("X-One").value_or(""), "2");
    EXPECT_EQ(got.Header("Content-Type").value_or(""), "application/json");
}

TEST_F(RequestBaseTest, ARequestThatNeverAnswersFailsAtTheCounterLimitAndIsAborted) {
    int done = 0, fail = 0;
    RequestBase request(server_.Url("/hang"));
    RequestBase back = Finish(
        request, [&](RequestBase) { ++done; },
        [&](RequestBase r) {
            ++fail;
            EXPECT_TRUE(r.request.aborted());
        },
        /*realTime=*/false);
    EXPECT_EQ(done, 0);
    // The time-out is reported by the fail callback, once, and the request is already aborted when
    // that callback runs.
    EXPECT_EQ(fail, 1);
    // one 10 ms delay per frame at 60 frames a second: 24000 frames
    EXPECT_GE(frames_, RequestBase::kLimitMs / RequestBase::kPollMs);
    // Two frames of slack allow for the start and end of the send; more would mean that the delay
    // takes over one frame per poll.
    EXPECT_LE(frames_, RequestBase::kLimitMs / RequestBase::kPollMs + 2);
    // An abort leaves the result at InProgress, so callers can't tell a time-out from the result
    // alone and need the aborted flag.
    EXPECT_EQ(back.request.result(), engine::WebRequestResult::InProgress);
    EXPECT_TRUE(back.request.aborted());
    EXPECT_TRUE(log().ContainsSubstring("send request--> " + server_.Url("/hang") + "---- FAIL!!! \n InProgress\n "));

    // nothing arrives after the failure was reported
    for (int i = 0; i < 30; ++i) {
        Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(back.request.result(), engine::WebRequestResult::InProgress);
    EXPECT_EQ(back.responseCode(), 0);
}

TEST_F(RequestBaseTest, ThrowingCallbacksAreLoggedWithTheirText) {
    // The exception must not escape the send: Finish still returns, and the exception's text ends
    // up in the log line.
    Finish(RequestBase(server_.Url("/token")), [](RequestBase) { throw std::runtime_error("done went wrong"); }, nullptr);
    EXPECT_TRUE(log().Contains("request--> " + server_.Url("/token") + "---- invoke done error: \n done went wrong"));

    Finish(RequestBase(server_.Url("/missing")), nullptr, [](RequestBase) { throw std::runtime_error("fail went wrong"); });
    EXPECT_TRUE(log().Contains("request--> " + server_.Url("/missing") + "---- invoke fail error: \n fail went wrong"));
}

TEST_F(RequestBaseTest, LoggedAddressesLoseTheirQueryAndUserInfo) {
    const std::string secret = "s3cr3t-key";
    std::string url = server_.Url("/gone?key=" + secret);
    url.insert(std::string("http://").size(), "user:" + secret + "pw@");
    // The 404 writes the failure line and the throwing callback writes a second one, so both log
    // paths are searched for leaks.
    Finish(RequestBase(url), nullptr, [](RequestBase) { throw std::runtime_error("boom"); });
    ASSERT_TRUE(log().ContainsSubstring("send request--> " + server_.Url("/gone") + "---- FAIL!!! \n ProtocolError"));
    EXPECT_FALSE(AnyLineContains(secret));
    EXPECT_FALSE(AnyLineContains("user:"));
    auto received = server_.Received();
    ASSERT_FALSE(received.empty());
    EXPECT_EQ(received.back().query, "key=" + secret) << "the address itself is sent whole";
}

TEST(RedactUrl, DropsQueryFragmentAndUserInfo) {
    struct Case {
        const char* in;
        const char* out;
    };
    // The fourth case keeps an "@" that belongs to the path. The last has one "@" before the host
    // and one in the query: cutting at the last "@" of the whole text would lose the host.
    for (const Case& c : {Case{"https://host/path?key=1", "https://host/path"},
                          Case{"https://u:p@host:8080/a/b#frag", "https://host:8080/a/b"},
                          Case{"http://host", "http://host"}, Case{"http://host/x@y", "http://host/x@y"},
                          Case{"https://u@host?x=@", "https://host"}})
        EXPECT_EQ(engine::RedactUrl(c.in), c.out) << c.in;
}

}  // namespace
