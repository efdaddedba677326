#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Enum.h"

namespace engine {

// How a web request ended; InProgress until its answer has arrived.
ENGINE_ENUM(WebRequestResult, int, InProgress = 0, Success = 1, ConnectionError = 2, ProtocolError = 3,
            DataProcessingError = 4)

using WebHeaders = std::vector<std::pair<std::string, std::string>>;

namespace detail {
// What a request asks and what has come back of it. The answer fields change only on the main
// thread (the client posts them through the dispatcher).
struct WebRequestState {
    std::string method = "GET";
    std::string url;
    WebHeaders headers;
    std::string body;

    bool sent = false;
    bool done = false;
    bool aborted = false;
    WebRequestResult result = WebRequestResult::InProgress;
    int64_t status = 0;
    WebHeaders responseHeaders;
    std::vector<uint8_t> data;
    std::string error;
    float downloadProgress = 0.f;

    // Set on the main thread, read by the client's worker.
    std::atomic<bool> abortRequested{false};
};
}  // namespace detail

// One web request of the platform's client: a method, an address, headers and a UTF-8 body;
// the answer holds the status, the response headers, the body bytes, an error text and the
// result. A value handle: copies share the request. Main thread only. Only http and https
// addresses are sent; redirects are not followed and TLS checks stay on.
class WebRequest {
public:
    WebRequest() : WebRequest(std::string()) {}
    explicit WebRequest(std::string url, std::string method = "GET");

    const std::string& url() const { return s_->url; }
    const std::string& method() const { return s_->method; }
    // Replaces a header of the same name (names compare ignoring case).
    void SetRequestHeader(const std::string& name, const std::string& value);
    std::optional<std::string> GetRequestHeader(const std::string& name) const;
    const WebHeaders& requestHeaders() const { return s_->headers; }
    void SetBody(std::string utf8) { s_->body = std::move(utf8); }
    const std::string& body() const { return s_->body; }

    // Starts the request on the client; a second call does nothing.
    void Send();
    // Stops a running request: no answer arrives after this; the result stays as it was.
    void Abort();

    bool isDone() const { return s_->done; }
    bool sent() const { return s_->sent; }
    bool aborted() const { return s_->aborted; }
    WebRequestResult result() const { return s_->result; }
    int64_t responseCode() const { return s_->status; }
    const std::string& error() const { return s_->error; }
    // Download progress from 0 to 1 (1 once done).
    float downloadProgress() const { return s_->downloadProgress; }
    const std::vector<uint8_t>& data() const { return s_->data; }
    std::string text() const { return std::string(s_->data.begin(), s_->data.end()); }
    const WebHeaders& responseHeaders() const { return s_->responseHeaders; }
    // The first response header of that name, ignoring case; none when absent.
    std::optional<std::string> GetResponseHeader(const std::string& name) const;

    const std::shared_ptr<detail::WebRequestState>& state() const { return s_; }

private:
    std::shared_ptr<detail::WebRequestState> s_;
};

// Compares two header names ignoring ASCII case.
bool SameHeaderName(const std::string& a, const std::string& b);
// The address without its query, fragment and user-info, for logs.
std::string RedactUrl(const std::string& url);

}  // namespace engine
