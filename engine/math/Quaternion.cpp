/*
 * Creates rotations from angles, axes, directions and basis vectors, converts them back, and
 * measures and blends between them. Most results pass through Normalize, which also turns a
 * near-zero quaternion into the identity, so degenerate input still gives a usable rotation.
 * LookRotation builds an orthonormal basis for FromBasis and falls back on FromToRotation when the
 * roll is undefined. RotateTowards measures with Angle and then steps with SlerpUnclamped. Since q
 * and -q are the same rotation, the comparing and blending code settles the sign first.
 */
#include "engine/math/Quaternion.h"

#include <cmath>

namespace engine {
namespace {

// Degrees into [0, 360); values that round up to 360 become 0.
float Wrap360(double deg) {
    // fmod keeps the sign of its input, so -90 stays -90 here and becomes 270 below.
    double r = std::fmod(deg, 360.0);
    if (r < 0) r += 360.0;
    // Narrowing can round up: -1e-9 degrees wraps to just under 360, which as a float is exactly
    // 360, hence the last check.
    float f = static_cast<float>(r);
    return f >= 360.f ? 0.f : f;
}

// Rotation matrix (row, column) whose columns are the images of right, up, forward.
Quaternion FromBasis(const Vector3& right, const Vector3& up, const Vector3& fwd) {
    double m00 = right.x, m01 = up.x, m02 = fwd.x;
    double m10 = right.y, m11 = up.y, m12 = fwd.y;
    double m20 = right.z, m21 = up.z, m22 = fwd.z;
    double trace = m00 + m11 + m22;
    double qx, qy, qz, qw;
    if (trace > 0) {
        // For an orthonormal basis the trace is 4w² - 1, so s equals 4 * qw. The identity has
        // trace 3, giving s = 4 and qw = 1.
        double s = std::sqrt(trace + 1.0) * 2.0;
        qw = 0.25 * s;
        qx = (m21 - m12) / s;
        qy = (m02 - m20) / s;
        qz = (m10 - m01) / s;
    } else if (m00 > m11 && m00 > m22) {
        // With a small or zero w, dividing by it would lose precision, so the largest diagonal
        // entry picks the component to divide by. Half a turn about x has diagonal 1, -1, -1: s is
        // 4, qx is 1 and qw is 0.
        double s = std::sqrt(1.0 + m00 - m11 - m22) * 2.0;
        qw = (m21 - m12) / s;
        qx = 0.25 * s;
        qy = (m01 + m10) / s;
        qz = (m02 + m20) / s;
    } else if (m11 > m22) {
        double s = std::sqrt(1.0 + m11 - m00 - m22) * 2.0;
        qw = (m02 - m20) / s;
        qx = (m01 + m10) / s;
        qy = 0.25 * s;
        qz = (m12 + m21) / s;
    } else {
        // Ties land here too. A 120 degree turn about (1, 1, 1) has a zero diagonal, so s is 2 and
        // qz is 0.5.
        double s = std::sqrt(1.0 + m22 - m00 - m11) * 2.0;
        qw = (m10 - m01) / s;
        qx = (m02 + m20) / s;
        qy = (m12 + m21) / s;
        qz = 0.25 * s;
    }
    return Quaternion::Normalize(Quaternion{static_cast<float>(qx), static_cast<float>(qy),
                                            static_cast<float>(qz), static_cast<float>(qw)});
}

}  // namespace

Quaternion Quaternion::Euler(float x, float y, float z) {
    // Converts degrees to radians and halves them in one step, as quaternions store half angles.
    constexpr double halfRad = 3.14159265358979323846 / 360.0;
    double sx = std::sin(x * halfRad), cx = std::cos(x * halfRad);
    double sy = std::sin(y * halfRad), cy = std::cos(y * halfRad);
    double sz = std::sin(z * halfRad), cz = std::cos(z * halfRad);
    // qy * qx * qz expanded.
    return {static_cast<float>(cy * sx * cz + sy * cx * sz), static_cast<float>(sy * cx * cz - cy * sx * sz),
            static_cast<float>(cy * cx * sz - sy * sx * cz), static_cast<float>(cy * cx * cz + sy * sx * sz)};
}

Vector3 Quaternion::eulerAngles() const {
    double n = std::sqrt(double(x) * x + double(y) * y + double(z) * z + double(w) * w);
    if (n < 1e-12) return Vector3::zero();
    double qx = x / n, qy = y / n, qz = z / n, qw = w / n;
    // Rotation matrix entries needed for the y * x * z decomposition.
    double m12 = 2.0 * (qy * qz - qw * qx);
    double m02 = 2.0 * (qx * qz + qw * qy);
    double m22 = 1.0 - 2.0 * (qx * qx + qy * qy);
    double m10 = 2.0 * (qx * qy + qw * qz);
    double m11 = 1.0 - 2.0 * (qx * qx + qz * qz);
    // m12 is -sin(x). The other four entries are sines and cosines of y or z times cos(x), a
    // common factor that cancels inside atan2.
    double sinX = -m12;
    // Rounding can carry the value slightly past 1, where asin returns NaN.
    if (sinX > 1.0) sinX = 1.0;
    if (sinX < -1.0) sinX = -1.0;
    double ex = std::asin(sinX), ey, ez;
    // Within about 0.06 degrees of vertical, cos(x) is too small for those ratios to be reliable.
    if (std::fabs(sinX) < 0.9999995) {
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    } else {
        // Looking straight up or down: y and z turn about the same axis, so z takes none of it.
        double m00 = 1.0 - 2.0 * (qy * qy + qz * qz);
        double m20 = 2.0 * (qx * qz - qw * qy);
        // Looking straight down at x = 90, this yields y - z: Euler(90, 30, 10) reads back as
        // about (90, 20, 0), the same rotation.
        ey = std::atan2(-m20, m00);
        ez = 0.0;
    }
    constexpr double toDeg = 180.0 / 3.14159265358979323846;
    return {Wrap360(ex * toDeg), Wrap360(ey * toDeg), Wrap360(ez * toDeg)};
}

Quaternion Quaternion::AngleAxis(float angle, const Vector3& axis) {
    Vector3 a = axis.normalized();
    if (a == Vector3::zero()) return identity();
    double half = angle * (3.14159265358979323846 / 360.0);
    float s = static_cast<float>(std::sin(half));
    return {a.x * s, a.y * s, a.z * s, static_cast<float>(std::cos(half))};
}

void Quaternion::ToAngleAxis(float& angle, Vector3& axis) const {
    Quaternion q = Normalize(*this);
    // Choosing the sign with w >= 0 keeps the angle within 0 to 180. A 270 degree turn about up is
    // reported as 90 degrees about down.
    if (q.w < 0) q = Quaternion{-q.x, -q.y, -q.z, -q.w};
    float s = Mathf::Sqrt(Mathf::Max(0.f, 1.f - q.w * q.w));
    angle = 2.f * Mathf::Acos(Mathf::Clamp(q.w, -1.f, 1.f)) * Mathf::Rad2Deg;
    axis = s > 1e-6f ? Vector3{q.x / s, q.y / s, q.z / s} : Vector3::right();
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& upwards) {
    Vector3 f = forward.normalized();
    if (f == Vector3::zero()) return identity();
    // The operand order matters: up cross forward gives right, and swapping them would mirror the
    // basis.
    Vector3 r = Vector3::Cross(upwards, f);
    // Up parallel to forward (or zero) leaves the roll open: take the shortest turn from forward.
    if (r.sqrMagnitude() < 1e-12f) return FromToRotation(Vector3::forward(), f);
    // The length of r depends on upwards and its angle to f, so it must be made unit before u is
    // derived; u then needs no normalising.
    r.Normalize();
    Vector3 u = Vector3::Cross(f, r);
    return FromBasis(r, u, f);
}

Quaternion Quaternion::FromToRotation(const Vector3& fromDirection, const Vector3& toDirection) {
    Vector3 a = fromDirection.normalized();
    Vector3 b = toDirection.normalized();
    if (a == Vector3::zero() || b == Vector3::zero()) return identity();
    float d = Vector3::Dot(a, b);
    if (d >= 1.f - 1e-6f) return identity();
    if (d <= -1.f + 1e-6f) {
        // Opposite: half a turn about any axis at right angles to a, preferring one in the horizontal plane.
        Vector3 axis = Vector3::Cross(Vector3::up(), a);
        if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::right(), a);
        axis.Normalize();
        // w is the cosine of half the angle, which is 0 for 180 degrees.
        return {axis.x, axis.y, axis.z, 0.f};
    }
    Vector3 c = Vector3::Cross(a, b);
    // The cross product has length sin(angle) and 1 + d is 1 + cos(angle), in the ratio of the
    // half-angle sine to cosine. At 90 degrees both are 1, and normalising makes them 0.707.
    return Normalize(Quaternion{c.x, c.y, c.z, 1.f + d});
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    float d = Mathf::Min(Mathf::Abs(Dot(Normalize(a), Normalize(b))), 1.f);
    // Differences below roughly 0.16 degrees count as none, matching the tolerance of operator==.
    return d > 1.f - 1e-6f ? 0.f : 2.f * Mathf::Acos(d) * Mathf::Rad2Deg;
}

Quaternion Quaternion::Inverse(const Quaternion& q) {
    float n = Dot(q, q);
    if (n < 1e-30f) return identity();
    // Dividing by the squared length makes this a true inverse for non-unit input too: w = 2 gives
    // 0.5.
    return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

Quaternion Quaternion::Normalize(const Quaternion& q) {
    float m = Mathf::Sqrt(Dot(q, q));
    if (m < 1e-12f) return identity();
    return {q.x / m, q.y / m, q.z / m, q.w / m};
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& bIn, float t) {
    Quaternion b = bIn;
    double d = Dot(a, b);
    // Negating b leaves its rotation unchanged but takes the blend along the shorter arc.
    if (d < 0) {
        b = Quaternion{-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    double wa, wb;
    // Also keeps acos within its domain and s away from zero.
    if (d > 0.9995) {
        // Nearly the same: the sine ratio loses precision, and a linear blend is exact enough.
        wa = 1.0 - t;
        wb = t;
    } else {
        double theta = std::acos(d);
        double s = std::sin(theta);
        wa = std::sin((1.0 - t) * theta) / s;
        wb = std::sin(t * theta) / s;
    }
    return Normalize(Quaternion{static_cast<float>(wa * a.x + wb * b.x), static_cast<float>(wa * a.y + wb * b.y),
                                static_cast<float>(wa * a.z + wb * b.z), static_cast<float>(wa * a.w + wb * b.w)});
}

Quaternion Quaternion::LerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    float sign = Dot(a, b) < 0.f ? -1.f : 1.f;
    return Normalize(Quaternion{a.x + (sign * b.x - a.x) * t, a.y + (sign * b.y - a.y) * t,
                                a.z + (sign * b.z - a.z) * t, a.w + (sign * b.w - a.w) * t});
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
    float angle = Angle(from, to);
    // Avoids dividing by zero below and lands exactly on the target. Otherwise the step is a
    // fraction: 30 of 90 degrees gives t = 1/3.
    if (angle == 0.f) return to;
    return SlerpUnclamped(from, to, Mathf::Min(1.f, maxDegreesDelta / angle));
}

}  // namespace engine
