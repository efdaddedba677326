#pragma once
#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"

namespace engine {

// The result of a mesh sample. A miss leaves `hit` false and the position at infinity.
struct NavMeshHit {
    Vector3 position{Mathf::Infinity, Mathf::Infinity, Mathf::Infinity};
    Vector3 normal;
    float distance = Mathf::Infinity;
    int mask = 0;  // the area bit of the polygon found
    bool hit = false;
};

}  // namespace engine
