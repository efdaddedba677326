#pragma once
#include "engine/camera/CameraBlendDefinition.h"
#include "engine/camera/CameraBlenderSettings.h"
#include "engine/camera/CameraState.h"
#include "engine/core/Component.h"
#include "engine/core/Signal.h"

namespace engine {

class VirtualCamera;

// Sits on the real camera and moves it to the live virtual camera, blending between them by
// the custom blends (when one matches the pair) or the default blend. The live camera's
// impulse shake is added on top of the pose.
class CameraBrain : public Behaviour {
public:
    void VisitFields(FieldVisitor& v) override;

    VirtualCamera* activeVirtualCamera() const { return live_.Get(); }
    bool isBlending() const { return blending_; }
    CameraBlendDefinition& defaultBlend() { return defaultBlend_; }
    CameraBlenderSettings* customBlends() const { return customBlends_.Get(); }
    void SetCustomBlends(CameraBlenderSettings* settings) { customBlends_ = settings; }
    // The blend used from one camera to another.
    CameraBlendDefinition BlendFor(const VirtualCamera* from, const VirtualCamera* to) const;
    // The pose given to the camera at the last step, before shake.
    const CameraState& outputState() const { return output_; }

    // Raised when a new virtual camera goes live (from may be null).
    Signal<VirtualCamera*, VirtualCamera*> onCameraActivated;

    void OnEnable() override;
    void OnDisable() override;
    // The brain's part of the camera step.
    void UpdateBrain(float dt);

private:
    void Apply(const CameraState& s, const Vector3& shake);

    CameraBlendDefinition defaultBlend_;
    Ref<CameraBlenderSettings> customBlends_;
    Ref<VirtualCamera> live_;
    CameraState output_;
    bool hasOutput_ = false;
    bool blending_ = false;
    CameraState blendFrom_;
    CameraBlendDefinition blend_;
    float blendElapsed_ = 0.f;
};

}  // namespace engine
