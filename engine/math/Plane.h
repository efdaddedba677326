#pragma once
#include <ostream>
#include <string>

#include "engine/math/MathText.h"
#include "engine/math/Mathf.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"

namespace engine {

// Points p with Dot(normal, p) + distance == 0; the normal is kept at unit length.
struct Plane {
    Vector3 normal = Vector3::up();
    float distance = 0.f;

    Plane() = default;
    Plane(const Vector3& inNormal, float d) : normal(inNormal.normalized()), distance(d) {}
    Plane(const Vector3& inNormal, const Vector3& inPoint)
        : normal(inNormal.normalized()), distance(-Vector3::Dot(normal, inPoint)) {}
    // Through three points, facing the side from which a, b, c run clockwise.
    Plane(const Vector3& a, const Vector3& b, const Vector3& c) : Plane(Vector3::Cross(b - a, c - a), a) {}

    // Signed: positive on the side the normal points to.
    float GetDistanceToPoint(const Vector3& p) const { return Vector3::Dot(normal, p) + distance; }
    bool GetSide(const Vector3& p) const { return GetDistanceToPoint(p) > 0.f; }
    Vector3 ClosestPointOnPlane(const Vector3& p) const { return p - normal * GetDistanceToPoint(p); }

    // True when the ray meets the plane ahead of its origin; enter is the distance along the
    // ray (negative when the plane is behind, 0 when the ray runs parallel).
    bool Raycast(const Ray& ray, float& enter) const {
        float along = Vector3::Dot(ray.direction, normal);
        float toPlane = -Vector3::Dot(ray.origin, normal) - distance;
        if (Mathf::Abs(along) < 1e-6f) {
            enter = 0.f;
            return false;
        }
        enter = toPlane / along;
        return enter > 0.f;
    }

    std::string ToString() const { return "Normal: " + normal.ToString() + ", Distance: " + detail::FormatFloat(distance); }
    friend std::ostream& operator<<(std::ostream& os, const Plane& p) { return os << p.ToString(); }
};

}  // namespace engine
