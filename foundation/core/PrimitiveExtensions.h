#pragma once

class PrimitiveExtensions {
public:
    // `value` cut toward zero to a multiple of 10^digit: FloorTo(1234, 2) is 1200.
    static int FloorTo(int value, int digit);
};
