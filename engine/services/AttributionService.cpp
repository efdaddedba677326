/*
 * Journals the calls made to the attribution service and writes them as the "attribution" section.
 * Start, AdRevenueStart and LogAdRevenue each append their entry first and then call Enter with
 * the mutex released, so an exception from Enter cannot lose the entry. The readers work from that
 * one journal under the lock: revenue reports are the entries that carry a report, and starts are
 * counted by call name. AttributionClient triggers Start once from its own start.
 */
#include "engine/services/AttributionService.h"

#include <fmt/format.h>

#include "engine/core/TypeRegistry.h"
#include "engine/services/ServiceJournal.h"

namespace engine {

ENGINE_REGISTER_TYPE(AttributionClient, Behaviour, "AttributionClient");

namespace {

// Leaves out the report's own frame, because the entry it is merged into already has the same
// number.
nlohmann::json ReportJson(const AdRevenueReport& r) {
    nlohmann::json parameters = nlohmann::json::object();
    for (auto& [k, v] : r.parameters) parameters[k] = v;
    return {{"network", r.network},   {"mediation", EnumName(r.mediation)}, {"revenue", r.revenue},
            {"currency", r.currency}, {"parameters", std::move(parameters)}};
}

// [{"call": "Start", "frame": 2, "devKeySet": false}, {"call": "LogAdRevenue", "frame": 90, "network": ...}]
const bool kJournalSection = ServiceJournal::Register("attribution", [](Engine& engine) {
    nlohmann::json out = nlohmann::json::array();
    auto* service = engine.FindModule<AttributionService>();
    if (!service) return out;
    for (const AttributionCall& c : service->Journal()) {
        nlohmann::json entry = {{"call", c.api}, {"frame", c.frame}};
        if (c.api == "Start") entry["devKeySet"] = c.devKeySet;
        // The report's keys are merged into the entry itself, not nested under a key of their own.
        if (c.report) entry.update(ReportJson(*c.report));
        out.push_back(std::move(entry));
    }
    return out;
});

}  // namespace

AttributionCall AttributionService::Record(std::string api) {
    AttributionCall call;
    call.api = std::move(api);
    if (engine_.IsMainThread()) call.frame = engine_.timeState().frameCount;
    return call;
}

void AttributionService::Start(const std::string& devKey) {
    AttributionCall call = Record("Start");
    call.devKeySet = !devKey.empty();
    {
        std::lock_guard lock(mutex_);
        journal_.push_back(call);
    }
    // A credential: the journal only says whether one was given.
    Enter("Start", call.devKeySet ? "devKey (set)" : "devKey (empty)");
    // The key is stored only once Enter has returned. If Enter throws, the journal says a key was
    // given while hasDevKey still answers from the former one.
    std::lock_guard lock(mutex_);
    devKey_ = devKey;
}

void AttributionService::AdRevenueStart() {
    {
        std::lock_guard lock(mutex_);
        journal_.push_back(Record("AdRevenueStart"));
    }
    Enter("AdRevenueStart");
}

void AttributionService::LogAdRevenue(const std::string& network, MediationNetwork mediation, double revenue,
                                      const std::string& currency, const std::map<std::string, std::string>& parameters) {
    AttributionCall call = Record("LogAdRevenue");
    call.report = AdRevenueReport{network, mediation, revenue, currency, parameters, call.frame};
    {
        std::lock_guard lock(mutex_);
        journal_.push_back(call);
    }
    std::string extra;
    // The map gives the parameters in key order, parted by single spaces: a=1 and b=2 become "a=1
    // b=2", and the tripled braces below print it as "{a=1 b=2}".
    for (auto& [k, v] : parameters) extra += fmt::format("{}{}={}", extra.empty() ? "" : " ", k, v);
    Enter("LogAdRevenue", fmt::format("{}, {}, {}, {}, {{{}}}", network, EnumName(mediation), revenue, currency, extra));
}

std::vector<AttributionCall> AttributionService::Journal() const {
    std::lock_guard lock(mutex_);
    return journal_;
}

std::vector<AdRevenueReport> AttributionService::RevenueReports() const {
    std::lock_guard lock(mutex_);
    std::vector<AdRevenueReport> out;
    for (auto& c : journal_)
        if (c.report) out.push_back(*c.report);
    return out;
}

int AttributionService::starts() const {
    std::lock_guard lock(mutex_);
    int n = 0;
    // Counts attempts, including a start whose Enter threw.
    for (auto& c : journal_) n += c.api == "Start" ? 1 : 0;
    return n;
}

bool AttributionService::hasDevKey() const {
    std::lock_guard lock(mutex_);
    return !devKey_.empty();
}

void AttributionClient::Start() {
    if (started_) return;
    // Set before the call, so a start that throws is not tried again.
    started_ = true;
    AttributionService::Current().Start(devKey_);
}

}  // namespace engine
