/*
 * Computes a camera's pose and reports the camera to the camera system. UpdateState picks the
 * position, Aim derives the rotation from it, and Publish writes both to the transform and to
 * state_, with the lens's field of view.
 */
#include "engine/camera/VirtualCamera.h"

#include "engine/camera/CameraSystem.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

ENGINE_REGISTER_TYPE(VirtualCamera, Behaviour, "VirtualCamera");

void VirtualCamera::VisitFields(FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("priority", priority_);
    v.Field("follow", follow_);
    v.Field("lookAt", lookAt_);
    v.Field("lens", lens_);
    v.Field("trackedObjectOffset", trackedObjectOffset_);
    v.Field("followOffset", followOffset_);
    v.Field("listenToImpulses", listenToImpulses_);
    v.Field("impulseGain", impulseGain_);
}

void VirtualCamera::OnEnable() { CameraSystem::Current().Enabled(this); }

void VirtualCamera::OnDisable() {
    // Disabling passes quietly when there is no current engine or it has no camera system.
    if (Engine* eng = Engine::TryCurrent())
        if (auto* sys = eng->FindModule<CameraSystem>()) sys->Disabled(this);
}

Quaternion VirtualCamera::Aim(const Vector3& position, Transform* fallback) const {
    Transform* target = lookAt_ ? lookAt_.Get() : fallback;
    if (!target) return transform()->rotation();
    Vector3 dir = target->position() + trackedObjectOffset_ - position;
    // Below a squared length of 1e-10, a distance of 0.00001, the direction is too short to aim
    // along, so the present rotation is kept.
    if (dir.sqrMagnitude() < 1e-10f) return transform()->rotation();
    return Quaternion::LookRotation(dir);
}

void VirtualCamera::Publish(const Vector3& position, const Quaternion& rotation) {
    transform()->SetPosition(position);
    transform()->SetRotation(rotation);
    state_.position = position;
    state_.rotation = rotation;
    state_.fieldOfView = lens_.fieldOfView;
}

void VirtualCamera::UpdateState(float) {
    Vector3 pos = follow_ ? follow_->position() + followOffset_ : transform()->position();
    Publish(pos, Aim(pos, nullptr));
}

}  // namespace engine
