/*
 * Places a camera on a ring around its follow target: the x axis turns it around in degrees, and
 * the y axis, from 0 to 1, slides it between three orbits. Each step moves both axes, then
 * publishes the position and aim.
 */
#include "engine/camera/FreeLookCamera.h"

#include "engine/core/TypeRegistry.h"
#include "engine/math/Mathf.h"

namespace engine {

ENGINE_REGISTER_TYPE(FreeLookCamera, VirtualCamera, "FreeLookCamera");

FreeLookCamera::FreeLookCamera() {
    xAxis_.inputAxisName = "Mouse X";
    yAxis_.inputAxisName = "Mouse Y";
    yAxis_.Value = 0.5f;
    yAxis_.minValue = 0.f;
    yAxis_.maxValue = 1.f;
    yAxis_.maxSpeed = 2.f;
    yAxis_.wrap = false;
    // Height and radius, in the order top, middle, bottom that OrbitOffset expects.
    orbits_ = {{4.5f, 1.75f}, {2.5f, 3.f}, {0.4f, 1.3f}};
}

void FreeLookCamera::VisitFields(FieldVisitor& v) {
    VirtualCamera::VisitFields(v);
    v.Field("xAxis", xAxis_);
    v.Field("yAxis", yAxis_);
    v.Field("orbits", orbits_);
}

Vector3 FreeLookCamera::OrbitOffset() const {
    if (orbits_.empty()) return Vector3::zero();
    const Orbit& top = orbits_[0];
    // A missing orbit takes the one above it, so a single entry gives the same ring at every y.
    const Orbit& mid = orbits_.size() > 1 ? orbits_[1] : top;
    const Orbit& bottom = orbits_.size() > 2 ? orbits_[2] : mid;
    float y = Mathf::Clamp01(yAxis_.Value);
    Orbit o;
    if (y >= 0.5f) {
        // Each half of y is stretched to 0 to 1: y = 0.75 gives t = 0.5, and the default orbits a
        // height of 3.5 and a radius of 2.375.
        float t = (y - 0.5f) * 2.f;
        o = {Mathf::Lerp(mid.height, top.height, t), Mathf::Lerp(mid.radius, top.radius, t)};
    } else {
        float t = y * 2.f;
        o = {Mathf::Lerp(bottom.height, mid.height, t), Mathf::Lerp(bottom.radius, mid.radius, t)};
    }
    // The target's own rotation plays no part, so the camera does not swing when the target turns.
    return Quaternion::Euler(0.f, xAxis_.Value, 0.f) * Vector3(0.f, o.height, -o.radius);
}

void FreeLookCamera::UpdateState(float dt) {
    xAxis_.Update(dt);
    yAxis_.Update(dt);
    Transform* target = follow();
    if (!target) {
        Publish(transform()->position(), Aim(transform()->position(), nullptr));
        return;
    }
    Vector3 pos = target->position() + OrbitOffset();
    Publish(pos, Aim(pos, target));
}

}  // namespace engine
