/*
 * Holds colors in two forms: Color, with float channels for arithmetic, and Color32, with one byte
 * per channel for compact storage. They convert to each other implicitly, but only the step to
 * bytes clamps and rounds, so values outside 0..1 survive in Color and are lost in Color32. Color
 * borrows Vector4 for its equality test and Mathf for clamping.
 */
#pragma once
#include <cstdint>
#include <ostream>
#include <string>

#include "engine/math/MathText.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector4.h"

namespace engine {

// Linear RGBA, each channel nominally 0..1 (operators do not clamp).
struct Color {
    float r = 0.f;
    float g = 0.f;
    float b = 0.f;
    float a = 0.f;

    // A default color is fully transparent black, while the constructor taking three channels
    // gives an alpha of 1.
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.f) : r(r_), g(g_), b(b_), a(a_) {}
    explicit constexpr Color(const Vector4& v) : r(v.x), g(v.y), b(v.z), a(v.w) {}
    explicit constexpr operator Vector4() const { return {r, g, b, a}; }

    static constexpr Color white() { return {1.f, 1.f, 1.f, 1.f}; }
    static constexpr Color black() { return {0.f, 0.f, 0.f, 1.f}; }
    static constexpr Color red() { return {1.f, 0.f, 0.f, 1.f}; }
    static constexpr Color green() { return {0.f, 1.f, 0.f, 1.f}; }
    static constexpr Color blue() { return {0.f, 0.f, 1.f, 1.f}; }
    // A warm yellow rather than pure (1, 1, 0); authored tints are picked against it.
    static constexpr Color yellow() { return {1.f, 235.f / 255.f, 4.f / 255.f, 1.f}; }
    static constexpr Color cyan() { return {0.f, 1.f, 1.f, 1.f}; }
    static constexpr Color magenta() { return {1.f, 0.f, 1.f, 1.f}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1.f}; }
    static constexpr Color grey() { return gray(); }
    static constexpr Color clear() { return {0.f, 0.f, 0.f, 0.f}; }

    static constexpr Color Lerp(const Color& x, const Color& y, float t) { return LerpUnclamped(x, y, Mathf::Clamp01(t)); }
    // t outside 0..1 extrapolates: from 0 to 1 with t = 1.5 a channel becomes 1.5.
    static constexpr Color LerpUnclamped(const Color& x, const Color& y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    // The weights add up to 1, so white gives 1 and a gray gives its own level. Alpha plays no
    // part, nor does it in maxColorComponent.
    constexpr float grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
    constexpr float maxColorComponent() const { return Mathf::Max(Mathf::Max(r, g), b); }

    friend constexpr Color operator+(const Color& x, const Color& y) { return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a}; }
    friend constexpr Color operator-(const Color& x, const Color& y) { return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a}; }
    friend constexpr Color operator*(const Color& x, const Color& y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }
    // Scaling covers alpha too, so halving an opaque color also makes it half transparent.
    friend constexpr Color operator*(const Color& x, float d) { return {x.r * d, x.g * d, x.b * d, x.a * d}; }
    friend constexpr Color operator*(float d, const Color& x) { return x * d; }
    friend constexpr Color operator/(const Color& x, float d) { return {x.r / d, x.g / d, x.b / d, x.a / d}; }
    // Equal when closer than 1e-5 as a 4D point.
    friend constexpr bool operator==(const Color& x, const Color& y) {
        // Compares squared lengths to avoid a square root: 1e-10 is 1e-5 squared. Because of the
        // tolerance, two colors that each equal a third may still differ from one another.
        return (Vector4(x) - Vector4(y)).sqrMagnitude() < 1e-10f;
    }

    std::string ToString() const {
        const float v[] = {r, g, b, a};
        return "RGBA" + detail::FormatComponents(v, 4);
    }
    friend std::ostream& operator<<(std::ostream& os, const Color& c) { return os << c.ToString(); }
};

// 8 bits per channel; converting from Color clamps and rounds each channel.
struct Color32 {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;

    constexpr Color32() = default;
    constexpr Color32(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
    Color32(const Color& c) : r(Channel(c.r)), g(Channel(c.g)), b(Channel(c.b)), a(Channel(c.a)) {}
    // Dividing by 255 rather than 256 makes a full byte exactly 1.
    constexpr operator Color() const { return {r / 255.f, g / 255.f, b / 255.f, a / 255.f}; }

    friend constexpr bool operator==(const Color32& x, const Color32& y) {
        return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
    }

private:
    // Clamping first keeps the result within 0..255, so the cast cannot wrap. 0.5 gives 127.5,
    // which rounds to the even 128; a NaN channel passes the clamp and becomes 0 in RoundToInt.
    static uint8_t Channel(float v) { return static_cast<uint8_t>(Mathf::RoundToInt(Mathf::Clamp01(v) * 255.f)); }
};

}  // namespace engine
