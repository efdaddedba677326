#pragma once
#include "engine/camera/CameraState.h"
#include "engine/camera/LensSettings.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

// A camera the brain can make live: the enabled one of highest priority wins (the most
// recently enabled among equals). It follows a target at a world offset and aims at its
// look-at target (plus the aim offset), or keeps its own transform's pose.
class VirtualCamera : public Behaviour {
public:
    void VisitFields(FieldVisitor& v) override;

    int priority() const { return priority_; }
    void SetPriority(int p) { priority_ = p; }
    Transform* follow() const { return follow_.Get(); }
    void SetFollow(Transform* t) { follow_ = t; }
    Transform* lookAt() const { return lookAt_.Get(); }
    void SetLookAt(Transform* t) { lookAt_ = t; }
    LensSettings& lens() { return lens_; }
    const LensSettings& lens() const { return lens_; }
    // The aim offset of the tracked object: where on the look-at target the camera aims.
    const Vector3& trackedObjectOffset() const { return trackedObjectOffset_; }
    void SetTrackedObjectOffset(const Vector3& v) { trackedObjectOffset_ = v; }
    const Vector3& followOffset() const { return followOffset_; }
    void SetFollowOffset(const Vector3& v) { followOffset_ = v; }
    bool listensToImpulses() const { return listenToImpulses_; }
    float impulseGain() const { return impulseGain_; }

    // The pose computed at the last camera step.
    const CameraState& state() const { return state_; }
    // The camera step: compute the pose for this frame (and move this object to it).
    virtual void UpdateState(float dt);
    // Enabled order: later enables win ties of priority.
    uint64_t activationSeq() const { return activationSeq_; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    // Aims from `position` at the look-at target (with the aim offset), else at `fallback`.
    Quaternion Aim(const Vector3& position, Transform* fallback) const;
    void Publish(const Vector3& position, const Quaternion& rotation);

    CameraState state_;

private:
    friend class CameraSystem;
    int priority_ = 10;
    Ref<Transform> follow_;
    Ref<Transform> lookAt_;
    LensSettings lens_;
    Vector3 trackedObjectOffset_;
    Vector3 followOffset_{0.f, 0.f, -10.f};
    bool listenToImpulses_ = true;
    float impulseGain_ = 1.f;
    uint64_t activationSeq_ = 0;
};

}  // namespace engine
