#pragma once
#include <cstdio>
#include <string>

namespace engine::detail {

// Two decimals; a value that rounds to zero prints without a minus sign.
inline std::string FormatFloat(float value) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(value));
    std::string s(buf);
    return s == "-0.00" ? "0.00" : s;
}

// "(1.00, 2.00, 3.00)".
inline std::string FormatComponents(const float* values, int count) {
    std::string out = "(";
    for (int i = 0; i < count; ++i) {
        if (i) out += ", ";
        out += FormatFloat(values[i]);
    }
    out += ')';
    return out;
}

}  // namespace engine::detail
