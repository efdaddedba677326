#pragma once
#include <vector>

#include "engine/async/Routine.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/FreeLookCamera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Transform.h"
#include "sdk/Singleton.h"

// The town's cameras: the orbiting free-look rig and the fixed virtual cameras that cut scenes
// and zone events switch to. Lives on the main camera, beside its brain.
class CameraSingleton : public QUAV::Singleton<CameraSingleton> {
public:
    static constexpr int kFreeLookLivePriority = 100;
    static constexpr int kFreeLookOffPriority = 0;

    std::vector<engine::Ref<engine::VirtualCamera>> virtualCameras;
    engine::Ref<engine::FreeLookCamera> freeLookRig;
    // Found on this object on first need.
    engine::Ref<engine::CameraBrain> blendController;

    void SetCameraFreeLook();
    void RemoveFreeLookCamera();
    // Enables the target among the virtual cameras and disables every other one.
    void SwitchToCamera(engine::VirtualCamera* targetCamera);
    void SwitchToCamera(int cameraIndex);
    void SwitchLookUpCamera(int cameraIndex, engine::Transform* transform);
    void SetVirtualCamera(std::vector<engine::Ref<engine::VirtualCamera>> cameras);
    void SetCameraBleanderSettings(engine::CameraBlenderSettings* settings);
    // This object's world pose becomes the target's local pose.
    void SetTransform(engine::Transform* targetTransform);
    void ZoomCamera(int cameraIndex, float targetFOV, float duration);
    // A frame-stepped field-of-view change for the caller to run with StartCoroutine.
    engine::Routine AdjustFOV(engine::VirtualCamera* camera, float targetFOV, float duration);
    // Moves the rig with its object inactive across two ends of frame, so it does not blend
    // from its old place.
    void SetPositionFreeLookCamera(engine::Vector3 position);
    void LookAt(engine::Transform* target) {}

    void VisitFields(engine::FieldVisitor& v) override;

private:
    // False (with the range warning) when the index names no camera.
    bool CheckIndex(int cameraIndex) const;
    engine::Routine ZoomByIndex(engine::Ref<engine::VirtualCamera> camera, float targetFOV, float duration);
    engine::Routine RepositionFreeLook(engine::Vector3 position);
};
