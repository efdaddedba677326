#pragma once
#include <cstdint>
#include <regex>
#include <stdexcept>
#include <string>

namespace QUAV {

// A text that a view of a remote value cannot read.
class FormatException : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// One remote value read at once from the stored table, with boolean, number and text views.
// The views throw FormatException (or std::out_of_range) on a text they cannot read.
class VosqConfigValue {
public:
    VosqConfigValue(std::string data, std::string key) : _data(std::move(data)), _key(std::move(key)) {}

    bool BooleanValue() const;
    // Culture-invariant: the decimal point is ".".
    double DoubleValue() const;
    float FloatValue() const { return static_cast<float>(DoubleValue()); }
    int64_t LongValue() const;
    const std::string& StringValue() const { return _data; }
    const std::string& Name() const { return _key; }

    static inline const std::regex booleanTruePattern{"^(1|true|t|yes|y|on)$", std::regex::icase};
    static inline const std::regex booleanFalsePattern{"^(0|false|f|no|n|off|)$", std::regex::icase};

private:
    std::string _data;
    std::string _key;
};

}  // namespace QUAV
