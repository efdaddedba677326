#include "engine/services/ServiceStandIn.h"

#include <stdexcept>

#include "engine/services/RemoteConfigService.h"

namespace engine {

void ServiceStandIn::SetDelivery(ServiceDelivery mode, int afterMs) {
    mode_ = mode;
    afterMs_ = afterMs < 0 ? 0 : afterMs;
}

// Returns a copy, so the caller can walk it while other threads keep adding calls.
std::vector<ServiceCall> ServiceStandIn::Calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

int ServiceStandIn::CallCount(std::string_view api) const {
    std::lock_guard lock(mutex_);
    int n = 0;
    for (auto& c : calls_) n += c.api == api ? 1 : 0;
    return n;
}

ServiceCall ServiceStandIn::LastCall(std::string_view api) const {
    std::lock_guard lock(mutex_);
    for (auto it = calls_.rbegin(); it != calls_.rend(); ++it)
        if (it->api == api) return *it;
    return {};
}

void ServiceStandIn::ThrowOn(const std::string& api, int times) {
    std::lock_guard lock(mutex_);
    // Counts add up: arming 2 and then 3 makes the next five calls throw.
    throws_[api] += times;
}

void ServiceStandIn::Enter(const std::string& api, std::string arguments) {
    ServiceCall call;
    call.api = api;
    call.arguments = std::move(arguments);
    call.thread = std::this_thread::get_id();
    call.mainThread = engine_.IsMainThread();
    // Frame and time are read on the main thread only; calls from elsewhere keep the -1 defaults.
    if (call.mainThread) {
        call.frame = engine_.timeState().frameCount;
        call.unscaledTime = engine_.timeState().unscaledTime;
    }
    std::lock_guard lock(mutex_);
    // Stored before the throw check, so a call that fails by injection still counts in the
    // journal.
    calls_.push_back(std::move(call));
    auto it = throws_.find(api);
    if (it != throws_.end() && it->second > 0) {
        --it->second;
        throw std::runtime_error("injected failure of " + api);
    }
}

void ServiceStandIn::Deliver(std::function<void()> answer) {
    switch (mode_) {
        case ServiceDelivery::Inline:
            answer();
            break;
        case ServiceDelivery::MainNextFrame:
            engine_.dispatcher().Post(std::move(answer));
            break;
        case ServiceDelivery::AfterMs:
            // The due time is in seconds: at 10.0 with 250 ms, the answer is due at 10.25.
            engine_.dispatcher().Post(std::move(answer), engine_.timeState().unscaledTime + afterMs_ / 1000.0);
            break;
        case ServiceDelivery::Worker:
            // The remote-configuration stand-in's worker; the frame waits for it at its end.
            engine_.Module<RemoteConfigService>().Submit(0.0, [answer = std::move(answer)]() -> std::function<void()> {
                answer();
                return nullptr;
            });
            break;
        case ServiceDelivery::Never:
            break;
    }
}

}  // namespace engine
