/*
 * Follows the live virtual camera with the real one. Each step asks CameraSystem which camera is
 * live, starts a blend or a cut if that changed, works out the pose and writes it to the transform
 * and to the Camera on the same object. The poses come from the virtual cameras, so these must
 * have been updated earlier in the step.
 */
#include "engine/camera/CameraBrain.h"

#include "engine/camera/Camera.h"
#include "engine/camera/CameraSystem.h"
#include "engine/camera/ImpulseManager.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

ENGINE_REGISTER_TYPE(CameraBrain, Behaviour, "CameraBrain");

void CameraBrain::VisitFields(FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("defaultBlend", defaultBlend_);
    v.Field("customBlends", customBlends_);
}

void CameraBrain::OnEnable() { CameraSystem::Current().Add(this); }

void CameraBrain::OnDisable() {
    if (Engine* eng = Engine::TryCurrent())
        if (auto* sys = eng->FindModule<CameraSystem>()) sys->Remove(this);
}

CameraBlendDefinition CameraBrain::BlendFor(const VirtualCamera* from, const VirtualCamera* to) const {
    CameraBlendDefinition def = defaultBlend_;
    if (customBlends_ && from && to) customBlends_->Find(from->gameObject()->name(), to->gameObject()->name(), def);
    return def;
}

void CameraBrain::UpdateBrain(float dt) {
    VirtualCamera* live = CameraSystem::Current().Live();
    VirtualCamera* previous = live_.Get();
    if (live != previous) {
        // A blend also needs a pose already shown, so the first camera to go live cuts in.
        if (live && previous && hasOutput_) {
            blend_ = BlendFor(previous, live);
            blending_ = !blend_.IsCut();
            // Starts from the pose last shown, not from the previous camera, so a switch in the
            // middle of a blend does not jump. This start pose stays fixed while the new camera's
            // pose is read afresh each step.
            blendFrom_ = output_;
            blendElapsed_ = 0.f;
        } else {
            blending_ = false;  // nothing to blend from, or to: a cut
        }
        live_ = live;
        onCameraActivated.Raise(live, previous);
    } else if (blending_) {
        blendElapsed_ += dt;
    }
    if (!live) return;  // the camera keeps its last pose
    if (blending_ && blendElapsed_ >= blend_.time) blending_ = false;
    // IsCut has ruled out a time of zero, so the division holds: 0.5 s into a 2 s blend is t =
    // 0.25.
    output_ = blending_ ? CameraState::Lerp(blendFrom_, live->state(), blend_.Evaluate(blendElapsed_ / blend_.time))
                        : live->state();
    hasOutput_ = true;
    // Kept out of output_, or the next blend would start from a shaken pose.
    Vector3 shake = Vector3::zero();
    if (live->listensToImpulses())
        shake = ImpulseManager::Current().SignalAt(Time::timeAsDouble()) * live->impulseGain();
    Apply(output_, shake);
}

void CameraBrain::Apply(const CameraState& s, const Vector3& shake) {
    transform()->SetPosition(s.position + shake);
    transform()->SetRotation(s.rotation);
    if (auto* cam = GetComponent<Camera>()) cam->SetFieldOfView(s.fieldOfView);
}

}  // namespace engine
