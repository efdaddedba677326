/*
 * Turns a raw remote-configuration value into an optional whole level. The value is awaited from
 * the installed source, or from the bridge when none is set, and is then checked for presence,
 * numeric form and int range before the cast. The source is shared by all reads, so one set
 * through SetSource stays in use until it is replaced.
 */
#include "foundation/hub/PackRemoteLevel.h"

#include <cmath>
#include <exception>
#include <limits>
#include <utility>

#include "engine/core/Log.h"
#include "sdk/remote/FireBaseBridge.h"

namespace PackRemoteLevel {

namespace {

Source& CurrentSource() {
    static Source source;
    return source;
}

}  // namespace

void SetSource(Source source) { CurrentSource() = std::move(source); }

engine::Task<std::optional<int>> Read(std::string key) {
    engine::RemoteConfigValue value;
    if (const Source& source = CurrentSource()) value = co_await source(key);
    else value = co_await QUAV::FireBaseBridge::Instant()->GetConfigValueRemote(key);
    // The bridge has logged why a value is missing.
    if (value.IsEmpty()) co_return std::nullopt;
    // Stays NaN when the conversion throws, so text that is no number fails the finite test below.
    double number = std::numeric_limits<double>::quiet_NaN();
    try {
        number = value.DoubleValue();
    } catch (const std::exception&) {
    }
    // The range test must come before the cast, because converting an out-of-range double to int
    // is undefined. 7.9 gives 7 and -0.5 gives 0, while 2147483647 itself is refused.
    if (!std::isfinite(number) || std::abs(number) >= static_cast<double>(std::numeric_limits<int>::max())) {
        engine::Log::Warning("PackRemoteLevel: the remote value of '{}' is no level: '{}'", key, value.StringValue());
        co_return std::nullopt;
    }
    co_return static_cast<int>(std::trunc(number));
}

}  // namespace PackRemoteLevel
