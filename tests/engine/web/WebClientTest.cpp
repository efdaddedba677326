/*
 * Sends web requests to a loopback server that the test owns, or to addresses the client refuses,
 * and checks the result, status, header, error text and body the caller gets back. A test
 * registers its routes, starts the server, sends a request and then steps frames until the request
 * reports done. The stepping matters because an answer reaches the request during a frame, not at
 * the moment it arrives.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/web/WebClient.h"
#include "support/EngineFixture.h"
#include "support/LoopbackServer.h"

namespace {

using testing_support::LoopbackRequest;
using testing_support::LoopbackResponse;

class WebClientTest : public testing_support::EngineTest {
protected:
    // Alternates frames with one-millisecond sleeps so the transfer gets real time to progress.
    // After 20 seconds it gives up and returns false, which fails the caller's ASSERT_TRUE instead
    // of hanging the run.
    bool StepUntilDone(const engine::WebRequest& r) {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!r.isDone() && std::chrono::steady_clock::now() < until) {
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return r.isDone();
    }
};

TEST_F(WebClientTest, OnlyHttpAndHttpsAddressesAreSent) {
    // The last address has no scheme at all and must be refused just like a foreign one.
    for (const char* url : {"ftp://127.0.0.1/x", "file:///etc/hostname", "gopher://127.0.0.1/", "127.0.0.1/x"}) {
        SCOPED_TRACE(url);
        engine::WebRequest r(url);
        r.Send();
        EXPECT_FALSE(r.isDone()) << "the answer comes through the dispatcher";
        // One frame has to be enough, since a refused address waits for no network traffic.
        Step();
        ASSERT_TRUE(r.isDone());
        EXPECT_EQ(r.result(), engine::WebRequestResult::ConnectionError);
        EXPECT_EQ(r.error(), "Unsupported protocol");
    }
}

TEST_F(WebClientTest, RedirectsAreNotFollowedAndAnErrorStatusKeepsItsBody) {
    testing_support::LoopbackServer server;
    server.On("GET", "/moved", [](const LoopbackRequest&) {
        return LoopbackResponse{302, "", "text/plain", {{"Location", "/target"}}};
    });
    server.On("GET", "/target", [](const LoopbackRequest&) { return LoopbackResponse{200, "target", "text/plain", {}}; });
    server.On("GET", "/teapot", [](const LoopbackRequest&) { return LoopbackResponse{418, "short and stout", "text/plain", {}}; });
    ASSERT_TRUE(server.Start());

    engine::WebRequest moved(server.Url("/moved"));
    moved.Send();
    ASSERT_TRUE(StepUntilDone(moved));
    EXPECT_EQ(moved.responseCode(), 302);
    // The server sets "Location" and the lookup uses lower case, so header names must match
    // regardless of case.
    EXPECT_EQ(moved.GetResponseHeader("location").value_or(""), "/target");
    // A count of one shows that /target was never asked for.
    EXPECT_EQ(server.Received().size(), 1u);

    engine::WebRequest teapot(server.Url("/teapot"));
    teapot.Send();
    ASSERT_TRUE(StepUntilDone(teapot));
    EXPECT_EQ(teapot.result(), engine::WebRequestResult::ProtocolError);
    EXPECT_EQ(teapot.error(), "HTTP/1.1 418 I'm a teapot");
    EXPECT_EQ(teapot.text(), "short and stout");
}

TEST_F(WebClientTest, ABodyThatCannotBeDecodedIsADataProcessingError) {
    testing_support::LoopbackServer server;
    server.On("GET", "/packed", [](const LoopbackRequest&) {
        // The status is a good 200, but the plain text is labelled gzip, so the failure comes from
        // unpacking the body.
        return LoopbackResponse{200, "this is not gzip at all", "application/json", {{"Content-Encoding", "gzip"}}};
    });
    ASSERT_TRUE(server.Start());
    engine::WebRequest r(server.Url("/packed"));
    r.Send();
    ASSERT_TRUE(StepUntilDone(r));
    EXPECT_EQ(r.result(), engine::WebRequestResult::DataProcessingError);
    EXPECT_FALSE(r.error().empty());
}

TEST_F(WebClientTest, AnHttpsAddressSpeaksTlsAndFailsAgainstAPlainServer) {
    // A plain-text server spoken to over TLS: the handshake fails and nothing is read.
    testing_support::LoopbackServer server;
    server.On("GET", "/x", [](const LoopbackRequest&) { return LoopbackResponse{200, "x", "text/plain", {}}; });
    ASSERT_TRUE(server.Start());
    std::string url = server.Url("/x");
    // Swaps the four characters "http" for "https" and leaves host, port and path alone, so the
    // request still reaches the plain server.
    url.replace(0, 4, "https");
    engine::WebRequest r(url);
    r.Send();
    ASSERT_TRUE(StepUntilDone(r));
    EXPECT_EQ(r.result(), engine::WebRequestResult::ConnectionError);
    EXPECT_TRUE(r.text().empty());
}

}  // namespace
