#pragma once
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

// The pose and lens a virtual camera asks of the real one.
struct CameraState {
    Vector3 position;
    Quaternion rotation = Quaternion::identity();
    float fieldOfView = 60.f;

    // a to b by t in [0, 1]: positions and lens straight, rotation along the shortest arc.
    static CameraState Lerp(const CameraState& a, const CameraState& b, float t);
};

}  // namespace engine
