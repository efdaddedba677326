#pragma once
#include <cstdint>
#include <string>

namespace engine {

// A calendar time of the local or UTC clock.
struct DateTime {
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    int dayOfWeek = 4;  // 0 Sunday
    // "yyyy-MM-dd"
    std::string ToDateString() const;
    // Parses "yyyy-MM-dd"; false on anything else.
    static bool ParseDate(const std::string& text, DateTime& out);
    // Days since 1970-01-01 of the date part.
    int64_t DaysSinceEpoch() const;
    static DateTime FromUnixSeconds(int64_t seconds);
};

// The wall clock. Real by default; tests and headless runs set it, after which it advances
// with the engine's unscaled time so runs stay deterministic.
class Clock {
public:
    int64_t UtcUnixSeconds() const;
    double UtcUnixSecondsPrecise() const;
    DateTime UtcNow() const { return DateTime::FromUnixSeconds(UtcUnixSeconds()); }
    DateTime LocalNow() const { return DateTime::FromUnixSeconds(UtcUnixSeconds() + utcOffsetSeconds_); }
    void SetUtc(int64_t unixSeconds);
    void SetUtcOffset(int seconds) { utcOffsetSeconds_ = seconds; }
    int utcOffsetSeconds() const { return utcOffsetSeconds_; }
    void Advance(double seconds) { if (simulated_) elapsed_ += seconds; }
    bool simulated() const { return simulated_; }
    // Called each frame with the unscaled delta.
    void Tick(double unscaledDelta) { if (simulated_) elapsed_ += unscaledDelta; }
    void UseRealClock();

private:
    bool simulated_ = false;
    int64_t simulatedBase_ = 0;
    double elapsed_ = 0.0;  // kept apart from the base so small steps do not round away
    int utcOffsetSeconds_ = 0;
};

}  // namespace engine
