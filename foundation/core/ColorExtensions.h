#pragma once
#include "engine/math/Color.h"

class ColorExtensions {
public:
    // The same red, green and blue with alpha `a`.
    static engine::Color WithAlpha(const engine::Color& color, float a);
};
