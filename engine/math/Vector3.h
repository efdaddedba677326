/*
 * Gives three floats the arithmetic of a vector: products, projections, angles, blends along a
 * line or an arc, and stepping towards a target. The simple operators are constexpr and the larger
 * operations are built from them, so a change to Dot, Cross or normalized reaches the angle,
 * projection and blend code as well. Slerp and SmoothDamp are declared in the struct and defined
 * inline after it. SmoothDamp alone needs memory between calls, a velocity variable that the
 * caller owns and passes in again each time.
 */
#pragma once
#include <ostream>
#include <stdexcept>
#include <string>

#include "engine/math/MathText.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"

namespace engine {

// A 3D vector or point. The world is left-handed: x right, y up, z forward.
struct Vector3 {
    float x = 0.f;
    float y = 0.f;
    float z = 0.f;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    // z keeps its member default of 0, so (1, 2) becomes (1, 2, 0).
    constexpr Vector3(float x_, float y_) : x(x_), y(y_) {}
    // Both directions convert implicitly: z is 0 going up and dropped going down.
    constexpr Vector3(const Vector2& v) : x(v.x), y(v.y) {}
    // Passing a Vector3 where a Vector2 is expected therefore compiles and loses z. Adding a
    // Vector3 to a Vector2 is ambiguous, because either side could convert, so convert one of them
    // explicitly first.
    constexpr operator Vector2() const { return {x, y}; }  

    static constexpr Vector3 zero() { return {0.f, 0.f, 0.f}; }
    static constexpr Vector3 one() { return {1.f, 1.f, 1.f}; }
    static constexpr Vector3 up() { return {0.f, 1.f, 0.f}; }
    static constexpr Vector3 down() { return {0.f, -1.f, 0.f}; }
    static constexpr Vector3 left() { return {-1.f, 0.f, 0.f}; }
    static constexpr Vector3 right() { return {1.f, 0.f, 0.f}; }
    static constexpr Vector3 forward() { return {0.f, 0.f, 1.f}; }
    static constexpr Vector3 back() { return {0.f, 0.f, -1.f}; }

    // Throws std::out_of_range outside 0..2.
    float& operator[](int i) {
        switch (i) {
            case 0: return x;
            case 1: return y;
            case 2: return z;
        }
        throw std::out_of_range("Vector3 index " + std::to_string(i));
    }
    // Shares the range check of the writable overload; the cast is used for reading only.
    float operator[](int i) const { return const_cast<Vector3&>(*this)[i]; }

    constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return Mathf::Sqrt(sqrMagnitude()); }
    // Unit length; a (near) zero vector stays zero.
    Vector3 normalized() const {
        // Lengths up to 1e-5 give zero rather than a direction made of rounding noise, so callers
        // that need a direction must handle a zero result.
        float m = magnitude();
        return m > 1e-5f ? Vector3{x / m, y / m, z / m} : zero();
    }
    void Normalize() { *this = normalized(); }
    static Vector3 Normalize(const Vector3& v) { return v.normalized(); }
    static float Magnitude(const Vector3& v) { return v.magnitude(); }
    static constexpr float SqrMagnitude(const Vector3& v) { return v.sqrMagnitude(); }

    friend constexpr Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend constexpr Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend constexpr Vector3 operator-(Vector3 a) { return {-a.x, -a.y, -a.z}; }
    friend constexpr Vector3 operator*(Vector3 a, float d) { return {a.x * d, a.y * d, a.z * d}; }
    friend constexpr Vector3 operator*(float d, Vector3 a) { return {a.x * d, a.y * d, a.z * d}; }
    friend constexpr Vector3 operator/(Vector3 a, float d) { return {a.x / d, a.y / d, a.z / d}; }
    // Component-wise, as Scale.
    friend constexpr Vector3 operator*(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    // Each component divides on its own, so a zero in b gives infinity or NaN in that component
    // alone.
    friend constexpr Vector3 operator/(Vector3 a, Vector3 b) { return {a.x / b.x, a.y / b.y, a.z / b.z}; }
    constexpr Vector3& operator+=(Vector3 o) { return *this = *this + o; }
    constexpr Vector3& operator-=(Vector3 o) { return *this = *this - o; }
    constexpr Vector3& operator*=(float d) { return *this = *this * d; }
    constexpr Vector3& operator/=(float d) { return *this = *this / d; }
    // Equal when closer than 1e-5.
    friend constexpr bool operator==(Vector3 a, Vector3 b) { return (a - b).sqrMagnitude() < 1e-10f; }

    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // The ordinary formula; in the left-handed world Cross(up, forward) is right.
    static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
        // Swapping a and b flips the sign of the result, and parallel vectors give zero.
        // Cross(forward, right) works out as (0, 1, 0), which is up.
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    // Changes this vector in place, unlike the static overload, which it calls for the result.
    void Scale(Vector3 s) { *this = Scale(*this, s); }
    static constexpr Vector3 Min(Vector3 a, Vector3 b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
    }
    static constexpr Vector3 Max(Vector3 a, Vector3 b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
    }
    static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
    // Nothing limits t here, so values outside 0..1 run past the ends; Lerp clamps first and then
    // comes here.
    static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
    // The direction turns along the arc and the length blends linearly; t is clamped to [0, 1].
    static Vector3 Slerp(Vector3 a, Vector3 b, float t);

    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
        Vector3 d = target - current;
        float sq = d.sqrMagnitude();
        // Equal points leave here, before the division by their distance. The sign test matters
        // because squaring would hide a negative step, which is meant to lead away from the
        // target.
        if (sq == 0.f || (maxDistanceDelta >= 0.f && sq <= maxDistanceDelta * maxDistanceDelta)) return target;
        return current + d / Mathf::Sqrt(sq) * maxDistanceDelta;
    }
    static Vector3 ClampMagnitude(Vector3 v, float maxLength) {
        float sq = v.sqrMagnitude();
        // Compares squares, so a vector already short enough costs no square root and comes back
        // unchanged. (0, 3, 4) with a maxLength of 1 becomes (0, 0.6, 0.8).
        if (sq > maxLength * maxLength) return v / Mathf::Sqrt(sq) * maxLength;
        return v;
    }
    // Unsigned angle in degrees, 0 when either vector is zero.
    static float Angle(Vector3 from, Vector3 to) {
        float denom = Mathf::Sqrt(from.sqrMagnitude() * to.sqrMagnitude());
        if (denom < 1e-15f) return 0.f;
        // The clamp keeps rounding from handing the arc cosine a value just outside -1..1, which
        // would give NaN for parallel vectors.
        return Mathf::Acos(Mathf::Clamp(Dot(from, to) / denom, -1.f, 1.f)) * Mathf::Rad2Deg;
    }
    // Positive when turning from onto to is a positive rotation about axis, as AngleAxis turns.
    static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
        // The axis decides only the sign; the size is the full angle between the vectors, not the
        // angle seen along the axis. From forward to right about up gives +90.
        return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
    }
    // Zero when onNormal is zero.
    static Vector3 Project(Vector3 v, Vector3 onNormal) {
        float sq = onNormal.sqrMagnitude();
        if (sq < 1e-12f) return zero();
        // Dividing by the squared length means onNormal need not be a unit vector: (3, 4, 0) onto
        // (2, 0, 0) has dot 6 and square 4, giving (3, 0, 0).
        return onNormal * (Dot(v, onNormal) / sq);
    }
    // Removes the part along the normal and keeps the rest. With a zero normal Project gives zero,
    // so v comes back unchanged.
    static Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal) { return v - Project(v, planeNormal); }
    static constexpr Vector3 Reflect(Vector3 inDirection, Vector3 normal) {
        // Flips the part of the direction along the normal. The formula holds for a unit normal
        // only; another length would scale the flipped part by its square.
        return inDirection - 2.f * Dot(normal, inDirection) * normal;
    }
    static Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime,
                              float maxSpeed = Mathf::Infinity, float deltaTime = 1.f / 60.f);

    std::string ToString() const {
        const float v[] = {x, y, z};
        return detail::FormatComponents(v, 3);
    }
    friend std::ostream& operator<<(std::ostream& os, const Vector3& v) { return os << v.ToString(); }
};

// Builds a unit vector square to a in the plane of both inputs, then rotates from a towards it.
// For (1, 0, 0) and (0, 3, 0) at t = 0.5 the angle is 45 degrees and the length 2, giving about
// (1.41, 1.41, 0). The free function Slerp in Slerp.h follows the same steps, so change both
// together.
inline Vector3 Vector3::Slerp(Vector3 a, Vector3 b, float t) {
    t = Mathf::Clamp01(t);
    float la = a.magnitude(), lb = b.magnitude();
    // A vector this short has no usable direction to turn from or to, so the blend runs along the
    // straight line.
    if (la < 1e-6f || lb < 1e-6f) return LerpUnclamped(a, b, t);
    Vector3 na = a / la, nb = b / lb;
    // Keeps rounding from pushing the cosine outside the range Acos accepts below.
    float d = Mathf::Clamp(Dot(na, nb), -1.f, 1.f);
    // What is left of nb once its part along na is removed; its length is the sine of the angle
    // between them.
    Vector3 side = nb - na * d;
    if (side.sqrMagnitude() < 1e-12f) {
        // Same direction: there is no arc to follow, so only the length changes.
        if (d > 0.f) return na * (la + (lb - la) * t);
        // Opposite directions: any axis square to a will do.
        side = Cross(na, Mathf::Abs(na.x) < 0.9f ? right() : up());
    }
    side = side.normalized();
    // In radians, as Cos and Sin take it on the next line.
    float angle = Mathf::Acos(d) * t;
    return (na * Mathf::Cos(angle) + side * Mathf::Sin(angle)) * (la + (lb - la) * t);
}

// A spring-like approach that starts and ends gently. With current 0, target 10, no velocity,
// smoothTime 0.5 and deltaTime 0.25 on one axis, omega is 4, x is 1 and decay about 0.368; the
// output is about 2.63 and the velocity about 14.7.
inline Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime,
                                   float maxSpeed, float deltaTime) {
    // A paused frame leaves both the value and the velocity as they are.
    if (!(deltaTime > 0.f)) return current;
    // The floor keeps omega finite when smoothTime is zero or negative.
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    float omega = 2.f / smoothTime;
    float x = omega * deltaTime;
    float decay = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    Vector3 change = ClampMagnitude(current - target, maxSpeed * smoothTime);
    Vector3 goal = target;
    // The point actually steered for: the target itself, or a nearer one when the gap was cut by
    // maxSpeed.
    Vector3 shifted = current - change;
    Vector3 temp = (velocity + omega * change) * deltaTime;
    // Must follow temp, which is computed from the old velocity.
    velocity = (velocity - omega * temp) * decay;
    Vector3 output = shifted + (change + temp) * decay;
    // Never pass the goal.
    if (Dot(goal - current, output - goal) > 0.f) {
        output = goal;
        velocity = zero();
    }
    return output;
}

}  // namespace engine
