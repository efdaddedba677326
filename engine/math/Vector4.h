/*
 * Gives four floats the same arithmetic as the smaller vectors, with w treated as a component like
 * the other three. Lengths, dots, distances and equality therefore include w, and nothing here
 * divides by it. Construction from a smaller vector fills the gaps with 0 and conversion back cuts
 * the tail off, so a round trip through Vector3 loses w. The named blends and steps are composed
 * from the operators and keep no state.
 */
#pragma once
#include <ostream>
#include <stdexcept>
#include <string>

#include "engine/math/MathText.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

// Four floats: homogeneous points, shader parameters.
struct Vector4 {
    float x = 0.f;
    float y = 0.f;
    float z = 0.f;
    float w = 0.f;

    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    // w stays at its default of 0, as it does when converting from Vector3. Code that needs a
    // point with w = 1 must use the four-value constructor.
    constexpr Vector4(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    // Implicit both ways, like Vector2 <-> Vector3: missing parts are 0, extra parts are dropped.
    constexpr Vector4(const Vector3& v) : x(v.x), y(v.y), z(v.z) {}
    constexpr Vector4(const Vector2& v) : x(v.x), y(v.y) {}
    // Copies x, y and z as they are; a homogeneous result has to be divided by w before this
    // conversion.
    constexpr operator Vector3() const { return {x, y, z}; }
    constexpr operator Vector2() const { return {x, y}; }

    static constexpr Vector4 zero() { return {0.f, 0.f, 0.f, 0.f}; }
    static constexpr Vector4 one() { return {1.f, 1.f, 1.f, 1.f}; }

    // Throws std::out_of_range outside 0..3.
    float& operator[](int i) {
        switch (i) {
            case 0: return x;
            case 1: return y;
            case 2: return z;
            case 3: return w;
        }
        throw std::out_of_range("Vector4 index " + std::to_string(i));
    }
    // Forwards to the checked overload, so a bad index throws here too; the const vector is only
    // read.
    float operator[](int i) const { return const_cast<Vector4&>(*this)[i]; }

    constexpr float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    float magnitude() const { return Mathf::Sqrt(sqrMagnitude()); }
    Vector4 normalized() const {
        float m = magnitude();
        // All four parts count towards the length, so a large w shrinks x, y and z. (1, 1, 1, 1)
        // has length 2 and becomes 0.5 in each part, while a length of 1e-5 or less gives zero.
        return m > 1e-5f ? Vector4{x / m, y / m, z / m, w / m} : zero();
    }
    // In place, whereas the static overload returns a normalized copy.
    void Normalize() { *this = normalized(); }
    static Vector4 Normalize(const Vector4& v) { return v.normalized(); }

    friend constexpr Vector4 operator+(Vector4 a, Vector4 b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
    friend constexpr Vector4 operator-(Vector4 a, Vector4 b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
    friend constexpr Vector4 operator-(Vector4 a) { return {-a.x, -a.y, -a.z, -a.w}; }
    friend constexpr Vector4 operator*(Vector4 a, float d) { return {a.x * d, a.y * d, a.z * d, a.w * d}; }
    friend constexpr Vector4 operator*(float d, Vector4 a) { return {a.x * d, a.y * d, a.z * d, a.w * d}; }
    friend constexpr Vector4 operator/(Vector4 a, float d) { return {a.x / d, a.y / d, a.z / d, a.w / d}; }
    // Component-wise, as Scale.
    friend constexpr Vector4 operator*(Vector4 a, Vector4 b) { return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w}; }
    constexpr Vector4& operator+=(Vector4 o) { return *this = *this + o; }
    constexpr Vector4& operator-=(Vector4 o) { return *this = *this - o; }
    constexpr Vector4& operator*=(float d) { return *this = *this * d; }
    constexpr Vector4& operator/=(float d) { return *this = *this / d; }
    // True when the distance is below 1e-5. This tolerance is not transitive: a may equal b and b
    // equal c while a and c differ, so it does not suit hashing or sorted keys.
    friend constexpr bool operator==(Vector4 a, Vector4 b) { return (a - b).sqrMagnitude() < 1e-10f; }

    static constexpr float Dot(Vector4 a, Vector4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    static float Distance(Vector4 a, Vector4 b) { return (a - b).magnitude(); }
    static constexpr Vector4 Scale(Vector4 a, Vector4 b) { return a * b; }
    static constexpr Vector4 Min(Vector4 a, Vector4 b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z), Mathf::Min(a.w, b.w)};
    }
    static constexpr Vector4 Max(Vector4 a, Vector4 b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z), Mathf::Max(a.w, b.w)};
    }
    // Clamping t keeps the result between a and b; the unclamped form goes beyond them for t below
    // 0 or above 1.
    static constexpr Vector4 Lerp(Vector4 a, Vector4 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
    static constexpr Vector4 LerpUnclamped(Vector4 a, Vector4 b, float t) { return a + (b - a) * t; }
    static Vector4 MoveTowards(Vector4 current, Vector4 target, float maxDistanceDelta) {
        Vector4 d = target - current;
        float sq = d.sqrMagnitude();
        // Returning target itself gives exact arrival without rounding error, and equal points
        // never reach the division. From zero to (1, 1, 1, 1) the distance is 2, so a step of 0.5
        // adds 0.25 to each part.
        if (sq == 0.f || (maxDistanceDelta >= 0.f && sq <= maxDistanceDelta * maxDistanceDelta)) return target;
        return current + d / Mathf::Sqrt(sq) * maxDistanceDelta;
    }

    std::string ToString() const {
        // FormatComponents takes a pointer and a count, so the parts are copied into an array, in
        // order, instead of relying on the struct's layout.
        const float v[] = {x, y, z, w};
        return detail::FormatComponents(v, 4);
    }
    friend std::ostream& operator<<(std::ostream& os, const Vector4& v) { return os << v.ToString(); }
};

}  // namespace engine
