/*
 * Gives a pair of floats the arithmetic of a vector: operators, lengths, angles, blending and
 * stepping towards a target. Apart from the compound assignments, writes through the index
 * operator and the member Normalize, operations hand back new values and leave their operands
 * alone. Length tests work on squares where they can, so a square root is taken only once it is
 * needed. SmoothDamp is the one operation with memory between calls: its velocity lives with the
 * caller, who passes the same variable each time.
 */
#pragma once
#include <ostream>
#include <stdexcept>
#include <string>

#include "engine/math/MathText.h"
#include "engine/math/Mathf.h"

namespace engine {

// A 2D vector or point (screen positions, sticks, UI).
struct Vector2 {
    float x = 0.f;
    float y = 0.f;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    static constexpr Vector2 zero() { return {0.f, 0.f}; }
    static constexpr Vector2 one() { return {1.f, 1.f}; }
    static constexpr Vector2 up() { return {0.f, 1.f}; }
    static constexpr Vector2 down() { return {0.f, -1.f}; }
    static constexpr Vector2 left() { return {-1.f, 0.f}; }
    static constexpr Vector2 right() { return {1.f, 0.f}; }

    // Throws std::out_of_range outside 0..1.
    float& operator[](int i) {
        if (i == 0) return x;
        if (i == 1) return y;
        throw std::out_of_range("Vector2 index " + std::to_string(i));
    }
    // The cast lets both overloads share one range check; the element is only read here, so a
    // const vector is never written.
    float operator[](int i) const { return const_cast<Vector2&>(*this)[i]; }

    constexpr float sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return Mathf::Sqrt(sqrMagnitude()); }
    // Unit length; a (near) zero vector stays zero.
    Vector2 normalized() const {
        // The 1e-5 floor stops a tiny length from blowing rounding noise up into a direction: (3,
        // 4) gives (0.6, 0.8), while (1e-6, 0) gives zero.
        float m = magnitude();
        return m > 1e-5f ? Vector2{x / m, y / m} : zero();
    }
    // The member form changes this vector; the static form below leaves its argument alone and
    // returns the result.
    void Normalize() { *this = normalized(); }
    static Vector2 Normalize(const Vector2& v) { return v.normalized(); }

    friend constexpr Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Vector2 operator-(Vector2 a) { return {-a.x, -a.y}; }
    friend constexpr Vector2 operator*(Vector2 a, float d) { return {a.x * d, a.y * d}; }
    friend constexpr Vector2 operator*(float d, Vector2 a) { return {a.x * d, a.y * d}; }
    // Component-wise, as Scale.
    friend constexpr Vector2 operator*(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    // No zero check: with IEEE floats a zero divisor gives infinities or NaN, so callers must rule
    // it out.
    friend constexpr Vector2 operator/(Vector2 a, float d) { return {a.x / d, a.y / d}; }
    friend constexpr Vector2 operator/(Vector2 a, Vector2 b) { return {a.x / b.x, a.y / b.y}; }
    constexpr Vector2& operator+=(Vector2 o) { return *this = *this + o; }
    constexpr Vector2& operator-=(Vector2 o) { return *this = *this - o; }
    constexpr Vector2& operator*=(float d) { return *this = *this * d; }
    constexpr Vector2& operator/=(float d) { return *this = *this / d; }
    // Equal when closer than 1e-5.
    friend constexpr bool operator==(Vector2 a, Vector2 b) { return (a - b).sqrMagnitude() < 1e-10f; }

    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
    static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    static constexpr Vector2 Min(Vector2 a, Vector2 b) { return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)}; }
    static constexpr Vector2 Max(Vector2 a, Vector2 b) { return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)}; }
    static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
    // A t outside 0..1 extrapolates: from (0, 0) to (10, 0) with t = 1.5 this gives (15, 0), where
    // Lerp stops at (10, 0).
    static constexpr Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
    // The vector turned 90 degrees counter-clockwise.
    static constexpr Vector2 Perpendicular(Vector2 v) { return {-v.y, v.x}; }

    static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
        Vector2 d = target - current;
        float sq = d.sqrMagnitude();
        // The zero test prevents a division by zero below. A negative step never counts as
        // arrival, so it moves away from the target. From (0, 0) to (3, 4) with step 2 the result
        // is (1.2, 1.6).
        if (sq == 0.f || (maxDistanceDelta >= 0.f && sq <= maxDistanceDelta * maxDistanceDelta)) return target;
        return current + d / Mathf::Sqrt(sq) * maxDistanceDelta;
    }
    static Vector2 ClampMagnitude(Vector2 v, float maxLength) {
        float sq = v.sqrMagnitude();
        // Getting past this test means sq is above zero, so the division is defined even for a
        // maxLength of 0.
        if (sq > maxLength * maxLength) return v / Mathf::Sqrt(sq) * maxLength;
        return v;
    }
    // Unsigned angle in degrees, 0 when either vector is zero.
    static float Angle(Vector2 from, Vector2 to) {
        float denom = Mathf::Sqrt(from.sqrMagnitude() * to.sqrMagnitude());
        if (denom < 1e-15f) return 0.f;
        // Rounding can push the quotient just past 1 or -1, where the arc cosine is undefined,
        // hence the clamp.
        return Mathf::Acos(Mathf::Clamp(Dot(from, to) / denom, -1.f, 1.f)) * Mathf::Rad2Deg;
    }
    // Positive when to lies counter-clockwise of from.
    static float SignedAngle(Vector2 from, Vector2 to) {
        return Angle(from, to) * Mathf::Sign(from.x * to.y - from.y * to.x);
    }
    // Expects a unit normal, since the length is not divided out. (1, -1) against (0, 1) has dot
    // -1 and becomes (1, 1).
    static constexpr Vector2 Reflect(Vector2 inDirection, Vector2 normal) {
        return inDirection - 2.f * Dot(normal, inDirection) * normal;
    }
    static Vector2 SmoothDamp(Vector2 current, Vector2 target, Vector2& velocity, float smoothTime,
                              float maxSpeed = Mathf::Infinity, float deltaTime = 1.f / 60.f);

    std::string ToString() const {
        const float v[] = {x, y};
        return detail::FormatComponents(v, 2);
    }
    friend std::ostream& operator<<(std::ostream& os, const Vector2& v) { return os << v.ToString(); }
};

// Moves current towards target like a critically damped spring. The caller keeps velocity between
// calls, and this call both reads and rewrites it.
inline Vector2 Vector2::SmoothDamp(Vector2 current, Vector2 target, Vector2& velocity, float smoothTime,
                                   float maxSpeed, float deltaTime) {
    // The negated test also catches NaN, and velocity stays untouched on this exit.
    if (!(deltaTime > 0.f)) return current;
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    float omega = 2.f / smoothTime;
    float x = omega * deltaTime;
    float decay = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    // Limiting the gap limits the speed. With an infinite maxSpeed the limit is infinite too and
    // nothing is cut.
    Vector2 change = ClampMagnitude(current - target, maxSpeed * smoothTime);
    Vector2 goal = target;
    Vector2 shifted = current - change;
    Vector2 temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    Vector2 output = shifted + (change + temp) * decay;
    // A positive dot means output lies beyond the goal as seen from current. Zeroing the velocity
    // keeps the next call from carrying on past it.
    if (Dot(goal - current, output - goal) > 0.f) {
        output = goal;
        velocity = zero();
    }
    return output;
}

}  // namespace engine
