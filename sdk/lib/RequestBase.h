#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/async/Task.h"
#include "engine/core/Enum.h"
#include "engine/web/WebRequest.h"

namespace QUAV::Lib {

// One JSON web request. A value handle over the request: copies share it, so a running Send
// keeps its request alive. Main thread only.
class RequestBase {
public:
    // A member's name is the method sent.
    ENGINE_NESTED_ENUM(RequestType, int, GET = 0, POST = 1, PUT = 2, DELETE = 3)

    using Callback = std::function<void(RequestBase)>;

    // A GET request to `endPoin`.
    explicit RequestBase(const std::string& endPoin);
    // A request with the method `type` names and `postData` as its UTF-8 body; empty post data
    // sends the method with no body.
    RequestBase(const std::string& endPoin, const std::string& postData, RequestType type);

    // Sets a request header; returns the same request, so calls chain.
    RequestBase& setHeader(const std::string& name, const std::string& value);

    // Sends the request as JSON and awaits it in 10 ms delays, for at most a counter of
    // 240000 requested milliseconds. Success calls onDone; a failure or the time-out (the
    // request is then aborted) logs the failure and calls onFail. Exceptions of the two
    // callbacks are logged. Completes with this request.
    engine::Task<RequestBase> Send(Callback onDone = nullptr, Callback onFail = nullptr);

    bool isDone() const { return request.isDone(); }
    float progress() const { return request.downloadProgress(); }
    int64_t responseCode() const { return request.responseCode(); }
    std::string response() const { return request.text(); }
    std::vector<uint8_t> responseData() const { return request.data(); }
    // A response header; names compare ignoring case.
    std::optional<std::string> getResHeader(const std::string& key) const { return request.GetResponseHeader(key); }
    // The "x-access-token" response header; none when absent.
    std::optional<std::string> access_token() const { return getResHeader("x-access-token"); }

    // The counter's step and limit, in requested milliseconds.
    static constexpr int kPollMs = 10;
    static constexpr int kLimitMs = 240000;

    // The platform request.
    engine::WebRequest request;

private:
    static engine::Task<RequestBase> SendRequest(RequestBase self, Callback onDone, Callback onFail);
};

}  // namespace QUAV::Lib
