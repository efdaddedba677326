#include "engine/services/AnalyticsService.h"

#include <fmt/format.h>

#include <stdexcept>

namespace engine {

std::string AnalyticsParameter::Text() const {
    if (auto* l = std::get_if<int64_t>(&value)) return std::to_string(*l);
    if (auto* d = std::get_if<double>(&value)) return fmt::format("{}", *d);
    return std::get<std::string>(value);
}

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
