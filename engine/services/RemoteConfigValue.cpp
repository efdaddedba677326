/*
 * Reads a value's stored text as a boolean or a number on each call, accepting it only if the
 * whole text fits and throwing otherwise.
 */
#include "engine/services/RemoteConfigValue.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <stdexcept>
#include <system_error>

namespace engine {
namespace {

std::string Lower(const std::string& s) {
    std::string out = s;
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which
    // plain char can give for non-ASCII bytes.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

}  // namespace

bool RemoteConfigValue::BooleanValue() const {
    const std::string t = Lower(text_);
    for (const char* yes : {"1", "true", "t", "yes", "y", "on"})
        if (t == yes) return true;
    // Empty text counts as false, so an unknown key reads as false here while the number views
    // throw for it. Spaces are not trimmed: " true" matches neither list.
    for (const char* no : {"0", "false", "f", "no", "n", "off", ""})
        if (t == no) return false;
    throw std::invalid_argument("remote value '" + text_ + "' is not a boolean");
}

double RemoteConfigValue::DoubleValue() const {
    double v = 0;
    const char* first = text_.data();
    const char* last = first + text_.size();
    // std::from_chars does not accept a leading plus, so it is stepped over.
    if (first != last && *first == '+') ++first;
    auto [p, ec] = std::from_chars(first, last, v, std::chars_format::general);
    if (ec == std::errc::result_out_of_range) throw std::out_of_range("remote value '" + text_ + "' is out of range");
    // Comparing `p` with the end rejects trailing characters, such as "12abc".
    if (ec != std::errc() || p != last || text_.empty()) throw std::invalid_argument("remote value '" + text_ + "' is not a number");
    return v;
}

int64_t RemoteConfigValue::LongValue() const {
    int64_t v = 0;
    const char* first = text_.data();
    const char* last = first + text_.size();
    if (first != last && *first == '+') ++first;
    auto [p, ec] = std::from_chars(first, last, v);
    if (ec == std::errc::result_out_of_range) throw std::out_of_range("remote value '" + text_ + "' is out of range");
    // "3.0" is refused here because parsing stops at the point, though DoubleValue accepts it.
    if (ec != std::errc() || p != last || text_.empty()) throw std::invalid_argument("remote value '" + text_ + "' is not an integer");
    return v;
}

}  // namespace engine
