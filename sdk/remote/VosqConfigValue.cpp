/*
 * Turns the stored text of a remote value into a boolean, a double or a 64-bit integer. The two
 * number views share one parser, which trims blanks, drops a plus sign and then demands that
 * std::from_chars use up the rest, so the process locale plays no part. A text that fits no
 * reading throws instead of giving a default.
 */
#include "sdk/remote/VosqConfigValue.h"

#include <charconv>
#include <system_error>

namespace QUAV {
namespace {

// Number texts may carry surrounding blanks and a leading sign, as invariant parsing allows.
std::string_view Trim(std::string_view s) {
    const char* blanks = " \t\r\n\f\v";
    auto first = s.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    auto last = s.find_last_not_of(blanks);
    return s.substr(first, last - first + 1);
}

template <class T>
T ParseNumber(const std::string& text, const char* what) {
    std::string_view s = Trim(text);
    // std::from_chars takes a minus sign but no plus, so " +5 " is cut down to "5" first.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    T v{};
    std::from_chars_result r{};
    if constexpr (std::is_floating_point_v<T>) r = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
    else r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec == std::errc::result_out_of_range) throw std::out_of_range("Value '" + text + "' was either too large or too small for " + what + ".");
    // The end check refuses leftovers: "12abc" parses as 12 but stops at "a".
    if (s.empty() || r.ec != std::errc() || r.ptr != s.data() + s.size())
        throw FormatException("Input string '" + text + "' was not in a correct format.");
    return v;
}

}  // namespace

bool VosqConfigValue::BooleanValue() const {
    // regex_match needs the whole text, so a trailing line break is no match either.
    if (std::regex_match(_data, booleanTruePattern)) return true;
    // The false pattern ends in an empty alternative, so an empty text reads as false.
    if (std::regex_match(_data, booleanFalsePattern)) return false;
    throw FormatException("ConfigValue '" + _data + "' is not a boolean value");
}

double VosqConfigValue::DoubleValue() const { return ParseNumber<double>(_data, "a Double"); }

int64_t VosqConfigValue::LongValue() const { return ParseNumber<int64_t>(_data, "an Int64"); }

}  // namespace QUAV
