#pragma once
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Enum.h"
#include "engine/services/ServiceStandIn.h"

namespace engine {

// The mediation platform a revenue report comes through.
ENGINE_ENUM(MediationNetwork, int, GoogleAdMob = 0, ApplovinMax = 1)

// One ad-revenue report as the attribution service received it.
struct AdRevenueReport {
    std::string network;  // the network label ("AdMob")
    MediationNetwork mediation = MediationNetwork::GoogleAdMob;
    double revenue = 0.0;
    std::string currency;
    std::map<std::string, std::string> parameters;
    int64_t frame = -1;
    bool operator==(const AdRevenueReport&) const = default;
};

// One call the attribution service received, in order: the component's start ("Start", which
// says only whether a developer key was set), the revenue module's start ("AdRevenueStart")
// and revenue reports ("LogAdRevenue").
struct AttributionCall {
    std::string api;
    bool devKeySet = false;                 // Start only
    std::optional<AdRevenueReport> report;  // LogAdRevenue only
    int64_t frame = -1;
};

// Stand-in of the attribution service: synchronous, on the main thread. Every call is
// journaled, also one that an injected throw then fails. The developer key is kept, but
// neither logged nor journaled.
class AttributionService final : public EngineModule, public ServiceStandIn {
public:
    explicit AttributionService(Engine& engine) : ServiceStandIn(engine) {}
    static AttributionService& Current() { return Engine::Current().Module<AttributionService>(); }

    // The service's start by its component, with the developer key.
    void Start(const std::string& devKey);
    // The ad-revenue module.
    void AdRevenueStart();
    void LogAdRevenue(const std::string& network, MediationNetwork mediation, double revenue, const std::string& currency,
                      const std::map<std::string, std::string>& parameters);

    // ---- readers (tests and the run's service journal)
    std::vector<AttributionCall> Journal() const;
    std::vector<AdRevenueReport> RevenueReports() const;
    int starts() const;
    bool hasDevKey() const;

private:
    AttributionCall Record(std::string api);

    mutable std::mutex mutex_;
    std::vector<AttributionCall> journal_;
    std::string devKey_;
};

// The component that starts the attribution service with a developer key when its scene
// starts (once). Found among the loaded objects by whoever would add another.
class AttributionClient : public Behaviour {
public:
    void SetDevKey(std::string key) { devKey_ = std::move(key); }
    bool hasDevKey() const { return !devKey_.empty(); }
    bool started() const { return started_; }

    void Start() override;

private:
    std::string devKey_;
    bool started_ = false;
};

}  // namespace engine
