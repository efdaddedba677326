/*
 * Mixes two camera poses for the brain's blends; t is clamped, so the result does not overshoot
 * either end.
 */
#include "engine/camera/CameraState.h"

#include "engine/math/Mathf.h"

namespace engine {

CameraState CameraState::Lerp(const CameraState& a, const CameraState& b, float t) {
    t = Mathf::Clamp01(t);
    CameraState s;
    s.position = a.position + (b.position - a.position) * t;
    s.rotation = Quaternion::Slerp(a.rotation, b.rotation, t);
    s.fieldOfView = Mathf::Lerp(a.fieldOfView, b.fieldOfView, t);
    return s;
}

}  // namespace engine
