#pragma once
#include <ostream>
#include <string>

#include "engine/math/MathText.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"

namespace engine {

// A rotation. Angles are degrees; a positive angle turns clockwise as seen from the tip of
// its axis (left-hand rule), so Euler(0, 90, 0) turns forward into right.
struct Quaternion {
    float x = 0.f;
    float y = 0.f;
    float z = 0.f;
    // Default-constructed quaternions are the identity, so an unset rotation is still usable.
    float w = 1.f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion identity() { return {0.f, 0.f, 0.f, 1.f}; }

    // Applied z first, then x, then y: Euler(x, y, z) == Euler(0, y, 0) * Euler(x, 0, 0) * Euler(0, 0, z).
    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(const Vector3& e) { return Euler(e.x, e.y, e.z); }
    // Degrees in [0, 360) with Euler(q.eulerAngles()) the same rotation as q.
    Vector3 eulerAngles() const;

    static Quaternion AngleAxis(float angle, const Vector3& axis);
    // Angle in degrees and unit axis; axis is right() for the identity.
    void ToAngleAxis(float& angle, Vector3& axis) const;
    // Faces forward with up as close to upwards as it can; identity for a zero forward.
    static Quaternion LookRotation(const Vector3& forward, const Vector3& upwards = Vector3::up());
    // The shortest rotation turning fromDirection onto toDirection; identity if either is zero.
    static Quaternion FromToRotation(const Vector3& fromDirection, const Vector3& toDirection);

    static constexpr float Dot(const Quaternion& a, const Quaternion& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // Degrees between two rotations.
    static float Angle(const Quaternion& a, const Quaternion& b);
    static Quaternion Inverse(const Quaternion& q);
    static Quaternion Normalize(const Quaternion& q);
    void Normalize() { *this = Normalize(*this); }
    Quaternion normalized() const { return Normalize(*this); }

    // Spherical along the shorter arc, t clamped to [0, 1].
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
        return SlerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    // Normalised linear blend along the shorter arc, t clamped to [0, 1].
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    // Turns from toward to by at most maxDegreesDelta, never past it.
    static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta);

    friend constexpr Quaternion operator*(const Quaternion& a, const Quaternion& b) {
        return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
                a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
                a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x,
                a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
    }
    Quaternion& operator*=(const Quaternion& o) { return *this = *this * o; }
    friend constexpr Vector3 operator*(const Quaternion& q, const Vector3& v) {
        Vector3 u{q.x, q.y, q.z};
        Vector3 t = 2.f * Vector3::Cross(u, v);
        return v + q.w * t + Vector3::Cross(u, t);
    }
    // Same rotation: q and -q compare equal.
    friend bool operator==(const Quaternion& a, const Quaternion& b) {
        return Mathf::Abs(Dot(a, b)) > 1.f - 1e-6f;
    }

    std::string ToString() const {
        const float v[] = {x, y, z, w};
        return detail::FormatComponents(v, 4);
    }
    friend std::ostream& operator<<(std::ostream& os, const Quaternion& q) { return os << q.ToString(); }
};

}  // namespace engine
