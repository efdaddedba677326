#pragma once
#include "engine/math/Vector3.h"

namespace engine {

// Spherical blend of two vectors: the direction turns along the arc and the length blends
// linearly; t is clamped to [0, 1].
inline Vector3 Slerp(Vector3 a, Vector3 b, float t) {
    t = Mathf::Clamp01(t);
    float la = a.magnitude(), lb = b.magnitude();
    if (la < 1e-6f || lb < 1e-6f) return Vector3::LerpUnclamped(a, b, t);
    Vector3 na = a / la, nb = b / lb;
    float d = Mathf::Clamp(Vector3::Dot(na, nb), -1.f, 1.f);
    Vector3 side = nb - na * d;
    if (side.sqrMagnitude() < 1e-12f) {
        if (d > 0.f) return na * (la + (lb - la) * t);
        // Opposite directions: any axis square to a will do.
        side = Vector3::Cross(na, Mathf::Abs(na.x) < 0.9f ? Vector3::right() : Vector3::up());
    }
    side = side.normalized();
    float angle = Mathf::Acos(d) * t;
    return (na * Mathf::Cos(angle) + side * Mathf::Sin(angle)) * (la + (lb - la) * t);
}

}  // namespace engine
