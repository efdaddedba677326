#include "foundation/PrimitiveExtensions.h"

#include <cmath>

int PrimitiveExtensions::FloorTo(int value, int digit) {
    // The power is computed in floating point and truncated, as the callers expect.
    const int unit = static_cast<int>(std::pow(10.0, digit));
    if (unit == 0) return 0;
    return value / unit * unit;
}
