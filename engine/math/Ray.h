#pragma once
#include <ostream>
#include <string>

#include "engine/math/Vector3.h"

namespace engine {

// A half-line; the direction is kept at unit length (zero stays zero).
struct Ray {
    Vector3 origin;
    Vector3 direction = Vector3::forward();

    Ray() = default;
    Ray(const Vector3& origin_, const Vector3& direction_) : origin(origin_), direction(direction_.normalized()) {}

    Vector3 GetPoint(float distance) const { return origin + direction * distance; }

    std::string ToString() const { return "Origin: " + origin.ToString() + ", Dir: " + direction.ToString(); }
    friend std::ostream& operator<<(std::ostream& os, const Ray& r) { return os << r.ToString(); }
};

}  // namespace engine
