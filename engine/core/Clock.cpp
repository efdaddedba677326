/*
 * Converts between day counts and calendar dates and supplies the time in Unix seconds, either
 * from the system or from a settable simulation. DateTime works through two inverse day-count
 * helpers, so parsing a date can check itself by a round trip. Once SetUtc has run, readings are a
 * fixed base plus the elapsed seconds that Tick and Advance add, until UseRealClock switches back.
 */
#include "engine/core/Clock.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace engine {
namespace {

// Howard Hinnant's civil-from-days algorithm.
void CivilFromDays(int64_t z, int& y, int& m, int& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t yy = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yy + (m <= 2));
}

int64_t DaysFromCivil(int y, int m, int d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Months count from March, so the leap day falls at the year's end. For 1970-01-01, y becomes
    // 1969, doy is 306, doe is 135080 in era 4, and the result is 0.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

int SystemUtcOffset() {
    std::time_t now = std::time(nullptr);
    std::tm local{}, utc{};
    localtime_r(&now, &local);
    gmtime_r(&now, &utc);
    return static_cast<int>(local.tm_gmtoff);
}

}  // namespace

std::string DateTime::ToDateString() const {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", year, month, day);
    return buf;
}

bool DateTime::ParseDate(const std::string& text, DateTime& out) {
    int y, m, d;
    char tail;
    if (text.size() != 10 || std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &y, &m, &d, &tail) != 3) return false;
    if (m < 1 || m > 12 || d < 1 || d > 31) return false;
    // A day the month lacks rolls over: 2023-02-30 comes back as 2023-03-02 and is refused, with
    // out untouched.
    DateTime check = FromUnixSeconds(DaysFromCivil(y, m, d) * 86400);
    if (check.day != d || check.month != m) return false;
    out = check;
    return true;
}

int64_t DateTime::DaysSinceEpoch() const { return DaysFromCivil(year, month, day); }

DateTime DateTime::FromUnixSeconds(int64_t seconds) {
    // Rounds down for times before 1970, which keeps rem in 0..86399: -1 gives day -1 and
    // 23:59:59.
    int64_t days = seconds >= 0 ? seconds / 86400 : -((-seconds + 86399) / 86400);
    int64_t rem = seconds - days * 86400;
    DateTime t;
    CivilFromDays(days, t.year, t.month, t.day);
    t.hour = static_cast<int>(rem / 3600);
    t.minute = static_cast<int>((rem % 3600) / 60);
    t.second = static_cast<int>(rem % 60);
    t.dayOfWeek = static_cast<int>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
    return t;
}

double Clock::UtcUnixSecondsPrecise() const {
    if (simulated_) return static_cast<double>(simulatedBase_) + elapsed_;
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

int64_t Clock::UtcUnixSeconds() const {
    // The small addition keeps a sum such as 0.9999999999, from ten steps of 0.1, from reading as
    // the second before.
    if (simulated_) return simulatedBase_ + static_cast<int64_t>(std::floor(elapsed_ + 1e-6));
    double s = UtcUnixSecondsPrecise();
    return static_cast<int64_t>(s >= 0 ? s : s - 1);
}

void Clock::SetUtc(int64_t unixSeconds) {
    simulated_ = true;
    simulatedBase_ = unixSeconds;
    elapsed_ = 0.0;
}

void Clock::UseRealClock() {
    simulated_ = false;
    utcOffsetSeconds_ = SystemUtcOffset();
}

}  // namespace engine
