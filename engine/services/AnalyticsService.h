#pragma once
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "engine/core/Engine.h"

namespace engine {

// One typed parameter of an analytics event: a 64-bit integer, a double or a text.
struct AnalyticsParameter {
    std::string name;
    std::variant<int64_t, double, std::string> value;

    static AnalyticsParameter Long(std::string name, int64_t v) { return {std::move(name), v}; }
    static AnalyticsParameter Double(std::string name, double v) { return {std::move(name), v}; }
    static AnalyticsParameter String(std::string name, std::string v) { return {std::move(name), std::move(v)}; }
    bool IsLong() const { return std::holds_alternative<int64_t>(value); }
    bool IsDouble() const { return std::holds_alternative<double>(value); }
    bool IsString() const { return std::holds_alternative<std::string>(value); }
    // The value as text ("7", "0.5", "Popup_Chest").
    std::string Text() const;
    bool operator==(const AnalyticsParameter&) const = default;
};

// An event as the service received it.
struct AnalyticsEvent {
    std::string name;
    std::vector<AnalyticsParameter> parameters;
    int64_t frame = -1;          // -1 when sent off the main thread
    double unscaledTime = -1.0;  // likewise
    bool mainThread = true;

    // The parameter named `name`, or null.
    const AnalyticsParameter* Find(const std::string& name) const;
};

// The analytics client: a stand-in that keeps every event it is sent in a journal. Sends are
// thread-safe; the journal is read by tests and the run summary.
class AnalyticsService final : public EngineModule {
public:
    explicit AnalyticsService(Engine& engine) : engine_(engine) {}

    static AnalyticsService& Current() { return Engine::Current().Module<AnalyticsService>(); }

    void LogEvent(const std::string& name);
    void LogEvent(const std::string& name, std::vector<AnalyticsParameter> parameters);

    // A copy of the journal, in the order the events arrived.
    std::vector<AnalyticsEvent> Journal() const;
    size_t Count() const;
    size_t Count(const std::string& name) const;
    void Clear();
    // Tests: the next sends throw std::runtime_error, as a broken client would.
    void SetFailing(bool failing);

private:
    Engine& engine_;
    mutable std::mutex mutex_;
    std::vector<AnalyticsEvent> journal_;
    bool failing_ = false;
};

}  // namespace engine
