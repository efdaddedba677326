#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Enum.h"

namespace engine {

// How a stand-in of an outside service answers: inside the call; on the main thread at the
// next frame (through the dispatcher); after some milliseconds of unscaled time (a dispatcher
// due time); from the services' worker thread; or not at all.
ENGINE_ENUM(ServiceDelivery, int, Inline = 0, MainNextFrame = 1, AfterMs = 2, Worker = 3, Never = 4)

// One call made to a stand-in, for tests that check what was asked, from where and when.
struct ServiceCall {
    std::string api;
    std::string arguments;
    std::thread::id thread;
    bool mainThread = true;
    int64_t frame = -1;          // -1 when made off the main thread
    double unscaledTime = -1.0;  // likewise
};

// The common part of the outside services' stand-ins: the delivery mode, the call journal and
// injected throws. The journal and the throw table are safe from any thread.
class ServiceStandIn {
public:
    explicit ServiceStandIn(Engine& engine) : engine_(engine) {}
    virtual ~ServiceStandIn() = default;

    void SetDelivery(ServiceDelivery mode, int afterMs = 0);
    ServiceDelivery delivery() const { return mode_; }
    int deliveryDelayMs() const { return afterMs_; }

    std::vector<ServiceCall> Calls() const;
    int CallCount(std::string_view api) const;
    // The last call of `api`; an empty record (api empty) when there is none.
    ServiceCall LastCall(std::string_view api) const;

    // The next `times` calls of `api` throw std::runtime_error before doing anything.
    void ThrowOn(const std::string& api, int times = 1);

protected:
    // Journals the call, then throws when a throw is armed for it.
    void Enter(const std::string& api, std::string arguments = {});
    // Runs `answer` as the delivery mode says.
    void Deliver(std::function<void()> answer);

    Engine& engine_;

private:
    ServiceDelivery mode_ = ServiceDelivery::MainNextFrame;
    int afterMs_ = 0;
    mutable std::mutex mutex_;
    std::vector<ServiceCall> calls_;
    std::map<std::string, int> throws_;
};

}  // namespace engine
