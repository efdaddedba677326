/*
 * Stores sent analytics events in a mutex-guarded journal and turns it into JSON for the
 * "analytics" section. LogEvent builds the event before it takes the lock, stamping frame and time
 * only on the main thread, then either throws or appends. Readers get copies or counts taken under
 * the same lock, so the section's loop walks its own snapshot while other threads go on sending.
 */
#include "engine/services/AnalyticsService.h"

#include <fmt/format.h>

#include <stdexcept>

#include "engine/services/ServiceJournal.h"

namespace engine {

namespace {

// The type tag keeps numbers of equal value apart: an integer 1 is written with "long", a double
// 1.0 with "double".
nlohmann::json ParameterJson(const AnalyticsParameter& p) {
    nlohmann::json out = {{"name", p.name}};
    if (auto* l = std::get_if<int64_t>(&p.value)) out.update({{"type", "long"}, {"value", *l}});
    else if (auto* d = std::get_if<double>(&p.value)) out.update({{"type", "double"}, {"value", *d}});
    else out.update({{"type", "string"}, {"value", std::get<std::string>(p.value)}});
    return out;
}

// [{"name": "level_start", "frame": 40, "parameters": [{"name": "level", "type": "long", "value": 1}, ...]}]
const bool kJournalSection = ServiceJournal::Register("analytics", [](Engine& engine) {
    nlohmann::json out = nlohmann::json::array();
    auto* service = engine.FindModule<AnalyticsService>();
    if (!service) return out;
    for (const AnalyticsEvent& e : service->Journal()) {
        nlohmann::json parameters = nlohmann::json::array();
        for (auto& p : e.parameters) parameters.push_back(ParameterJson(p));
        out.push_back({{"name", e.name}, {"frame", e.frame}, {"parameters", std::move(parameters)}});
    }
    return out;
});

}  // namespace

std::string AnalyticsParameter::Text() const {
    if (auto* l = std::get_if<int64_t>(&value)) return std::to_string(*l);
    // The "{}" format gives the shortest text that reads back as the same double: 0.5 becomes
    // "0.5", where std::to_string would give "0.500000".
    if (auto* d = std::get_if<double>(&value)) return fmt::format("{}", *d);
    return std::get<std::string>(value);
}

// Returns the first match when names repeat; the pointer aims into this event's vector and lasts
// only while that stays unchanged.
const AnalyticsParameter* AnalyticsEvent::Find(const std::string& param) const {
    for (auto& p : parameters)
        if (p.name == param) return &p;
    return nullptr;
}

void AnalyticsService::LogEvent(const std::string& name) { LogEvent(name, {}); }

void AnalyticsService::LogEvent(const std::string& name, std::vector<AnalyticsParameter> parameters) {
    AnalyticsEvent e;
    e.name = name;
    e.parameters = std::move(parameters);
    e.mainThread = engine_.IsMainThread();
    if (e.mainThread) {
        e.frame = engine_.timeState().frameCount;
        e.unscaledTime = engine_.timeState().unscaledTime;
    }
    std::lock_guard lock(mutex_);
    // A failing send throws before the append, so it leaves no journal entry.
    if (failing_) throw std::runtime_error("analytics client failed to send '" + name + "'");
    journal_.push_back(std::move(e));
}

std::vector<AnalyticsEvent> AnalyticsService::Journal() const {
    std::lock_guard lock(mutex_);
    return journal_;
}

size_t AnalyticsService::Count() const {
    std::lock_guard lock(mutex_);
    return journal_.size();
}

size_t AnalyticsService::Count(const std::string& name) const {
    std::lock_guard lock(mutex_);
    size_t n = 0;
    for (auto& e : journal_) n += e.name == name ? 1 : 0;
    return n;
}

void AnalyticsService::Clear() {
    std::lock_guard lock(mutex_);
    journal_.clear();
}

void AnalyticsService::SetFailing(bool failing) {
    std::lock_guard lock(mutex_);
    failing_ = failing;
}

}  // namespace engine
