#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Enum.h"

namespace engine {

// Where a remote-configuration value came from.
ENGINE_ENUM(RemoteValueSource, int, StaticValue = 0, DefaultValue = 1, RemoteValue = 2)

// One value of the remote-configuration client, with its text, boolean and number views.
// The views throw std::invalid_argument (or std::out_of_range) on a text they cannot read.
class RemoteConfigValue {
public:
    RemoteConfigValue() = default;
    RemoteConfigValue(std::string text, RemoteValueSource source) : text_(std::move(text)), source_(source) {}

    const std::string& StringValue() const { return text_; }
    bool BooleanValue() const;
    double DoubleValue() const;
    int64_t LongValue() const;
    RemoteValueSource Source() const { return source_; }
    // True for a value the client never received (a key it does not know).
    bool IsEmpty() const { return source_ == RemoteValueSource::StaticValue && text_.empty(); }

private:
    std::string text_;
    RemoteValueSource source_ = RemoteValueSource::StaticValue;
};

}  // namespace engine
