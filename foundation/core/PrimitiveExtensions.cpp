#include "foundation/core/PrimitiveExtensions.h"

#include <cmath>
#include <limits>

int PrimitiveExtensions::FloorTo(int value, int digit) {
    // The power is computed in floating point and truncated, as the callers expect.
    const double power = std::pow(10.0, digit);
    // A unit beyond the int range would overflow the cast; every int is nearer zero than it.
    if (power > static_cast<double>(std::numeric_limits<int>::max())) return 0;
    const int unit = static_cast<int>(power);
    if (unit == 0) return 0;
    return value / unit * unit;
}
