/*
 * Sends a web request, waits for it by polling, and reports the outcome through one of two
 * callbacks. The constructors fix the address, method and body, and setHeader adds to them before
 * Send passes a handle to the static coroutine SendRequest. Both outcomes complete the task
 * normally, so code that awaits it must look at the request to tell success from failure.
 */
#include "sdk/lib/RequestBase.h"

#include <exception>

#include "engine/core/Log.h"

namespace QUAV::Lib {

using engine::Log;

namespace {

// Rethrowing is how the type behind the pointer is recovered. The pointer must not be null, so
// call this inside a catch block with current_exception().
std::string What(std::exception_ptr e) {
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        return ex.what();
    } catch (...) {
        return "unknown exception";
    }
}

}  // namespace

RequestBase::RequestBase(const std::string& endPoin) : request(endPoin, "GET") {}

RequestBase::RequestBase(const std::string& endPoin, const std::string& postData, RequestType type)
    : request(endPoin, std::string(engine::EnumName(type))) {
    request.SetBody(postData);
}

RequestBase& RequestBase::setHeader(const std::string& name, const std::string& value) {
    request.SetRequestHeader(name, value);
    return *this;
}

engine::Task<RequestBase> RequestBase::Send(Callback onDone, Callback onFail) {
    return SendRequest(*this, std::move(onDone), std::move(onFail));
}

// Taking `self` by value puts a handle in the coroutine's frame, so the request survives even if
// the caller's RequestBase is destroyed during the wait.
engine::Task<RequestBase> RequestBase::SendRequest(RequestBase self, Callback onDone, Callback onFail) {
    self.request.SetRequestHeader("Content-Type", "application/json");
    self.request.SetRequestHeader("Accept", "application/json");
    self.request.Send();
    int counter = 0;
    // The counter adds up requested delays, not measured time: 24000 rounds of 10 ms reach the
    // limit, and slower rounds make the real wait longer.
    while (!self.request.isDone() && counter < kLimitMs) {
        co_await engine::Delay(kPollMs);
        counter += kPollMs;
    }
    // Queries, fragments and user-info may carry keys: logs name the address without them.
    const std::string address = engine::RedactUrl(self.request.url());
    // isDone is asked again, so a request that finished during the last delay still counts as
    // answered.
    if (self.request.isDone() && self.request.result() == engine::WebRequestResult::Success) {
        if (onDone) {
            // A throwing callback is caught here so that the task still completes with the
            // request.
            try {
                onDone(self);
            } catch (...) {
                Log::Error("request--> " + address + "---- invoke done error: \n " + What(std::current_exception()));
            }
        }
    } else {
        // Still running at the time-out: no answer may arrive after the failure is reported.
        if (!self.request.isDone()) self.request.Abort();
        Log::Error("send request--> " + address + "---- FAIL!!! \n " + std::string(engine::EnumName(self.request.result())) +
                   "\n " + self.request.error());
        if (onFail) {
            try {
                onFail(self);
            } catch (...) {
                Log::Error("request--> " + address + "---- invoke fail error: \n " + What(std::current_exception()));
            }
        }
    }
    co_return self;
}

}  // namespace QUAV::Lib
