/*
 * Copies the colour before replacing alpha, so the argument stays unchanged.
 */
#include "foundation/core/ColorExtensions.h"

engine::Color ColorExtensions::WithAlpha(const engine::Color& color, float a) {
    engine::Color c = color;
    c.a = a;
    return c;
}
