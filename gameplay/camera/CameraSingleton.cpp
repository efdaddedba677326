/*
 * Switches, aims and zooms the scene's cameras on request. The free-look rig is brought in and out
 * by priority, while the listed virtual cameras are chosen by enabling one and disabling the
 * others. Indexed calls go through CheckIndex first, so a bad index logs a warning and changes
 * nothing. Zooms and the rig move run as coroutines over several frames and test their references
 * again after each wait, because a camera may be destroyed meanwhile.
 */
#include "gameplay/camera/CameraSingleton.h"

#include <string>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Mathf.h"

ENGINE_REGISTER_TYPE(CameraSingleton, engine::Behaviour, "CameraSingleton");

void CameraSingleton::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("virtualCameras", virtualCameras);
    v.Field("freeLookRig", freeLookRig);
}

void CameraSingleton::SetCameraFreeLook() {
    if (freeLookRig) freeLookRig->SetPriority(kFreeLookLivePriority);
    else engine::Log::Warning("CameraSingleton: no free-look rig");
}

void CameraSingleton::RemoveFreeLookCamera() {
    if (freeLookRig) freeLookRig->SetPriority(kFreeLookOffPriority);
    else engine::Log::Warning("CameraSingleton: no free-look rig");
}

void CameraSingleton::SwitchToCamera(engine::VirtualCamera* targetCamera) {
    // A null target, or one not in the list, matches no entry and leaves all listed cameras
    // disabled.
    for (auto& cam : virtualCameras)
        if (engine::VirtualCamera* c = cam.Get()) c->SetEnabled(c == targetCamera);
}

bool CameraSingleton::CheckIndex(int cameraIndex) const {
    if (cameraIndex >= 0 && cameraIndex < static_cast<int>(virtualCameras.size())) return true;
    engine::Log::Warning("Camera index out of range: " + std::to_string(cameraIndex));
    return false;
}

void CameraSingleton::SwitchToCamera(int cameraIndex) {
    if (CheckIndex(cameraIndex)) SwitchToCamera(virtualCameras[static_cast<size_t>(cameraIndex)].Get());
}

void CameraSingleton::SwitchLookUpCamera(int cameraIndex, engine::Transform* transform) {
    if (!CheckIndex(cameraIndex)) return;
    if (engine::VirtualCamera* c = virtualCameras[static_cast<size_t>(cameraIndex)].Get()) c->SetLookAt(transform);
}

void CameraSingleton::SetVirtualCamera(std::vector<engine::Ref<engine::VirtualCamera>> cameras) {
    // Only the list is replaced; which cameras are enabled stays as it was.
    virtualCameras = std::move(cameras);
}

void CameraSingleton::SetCameraBleanderSettings(engine::CameraBlenderSettings* settings) {
    // Looked up once and kept; a failed lookup is tried again on the next call.
    if (!blendController) blendController = GetComponent<engine::CameraBrain>();
    if (!blendController) {
        engine::Log::Warning("CameraSingleton: no camera brain on '{}' to take the blends", gameObject()->name());
        return;
    }
    blendController->SetCustomBlends(settings);
}

void CameraSingleton::SetTransform(engine::Transform* targetTransform) {
    if (!targetTransform) {
        engine::Log::Warning("Target transform is null.");
        return;
    }
    transform()->SetPosition(targetTransform->localPosition());
    transform()->SetRotation(targetTransform->localRotation());
}

void CameraSingleton::ZoomCamera(int cameraIndex, float targetFOV, float duration) {
    if (!CheckIndex(cameraIndex)) return;
    engine::Ref<engine::VirtualCamera> camera = virtualCameras[static_cast<size_t>(cameraIndex)];
    // An index in range can still hold an empty reference, and the coroutine reads the lens at
    // once.
    if (!camera) return;
    StartCoroutine(ZoomByIndex(camera, targetFOV, duration));
}

engine::Routine CameraSingleton::ZoomByIndex(engine::Ref<engine::VirtualCamera> camera, float targetFOV, float duration) {
    const float start = camera->lens().fieldOfView;
    float elapsed = 0.f;
    while (camera) {
        // Tested before the division below, so a zero or negative duration sets the target at once
        // and never divides.
        if (elapsed >= duration) {
            camera->lens().fieldOfView = targetFOV;
            co_return;
        }
        elapsed += engine::Time::deltaTime();
        // Going from 60 to 40 over 2 s, 0.5 s in gives 60 - 20 * 0.25 = 55; the clamp keeps a long
        // frame from overshooting.
        camera->lens().fieldOfView = start + (targetFOV - start) * engine::Mathf::Clamp01(elapsed / duration);
        co_await engine::NextFrame();
    }
}

engine::Routine CameraSingleton::AdjustFOV(engine::VirtualCamera* cameraPtr, float targetFOV, float duration) {
    engine::Ref<engine::VirtualCamera> camera(cameraPtr);
    if (!camera) {
        engine::Log::Error("AdjustFOV: the virtual camera is missing.");
        co_return;
    }
    // Unlike ZoomByIndex, which jumps to the target, this refuses a non-positive duration and
    // leaves the camera as it is.
    if (duration <= 0.f) {
        engine::Log::Error("Duration must be greater than 0.");
        co_return;
    }
    const float start = camera->lens().fieldOfView;
    // The offset changes in one step, not gradually, and stays in place when the zoom ends.
    camera->SetTrackedObjectOffset({0.f, 0.5f, 0.f});
    float elapsed = 0.f;
    while (elapsed < duration) {
        elapsed += engine::Time::deltaTime();
        camera->lens().fieldOfView = start + (targetFOV - start) * engine::Mathf::Clamp01(elapsed / duration);
        co_await engine::NextFrame();
        // The loop condition looks only at time, so a camera destroyed during the wait must be
        // caught here.
        if (!camera) co_return;
    }
    camera->lens().fieldOfView = targetFOV;
    engine::Log::Info("Adjust FOV to: {}", targetFOV);
}

void CameraSingleton::SetPositionFreeLookCamera(engine::Vector3 position) {
    StartCoroutine(RepositionFreeLook(position));
}

engine::Routine CameraSingleton::RepositionFreeLook(engine::Vector3 position) {
    engine::Ref<engine::FreeLookCamera> rig = freeLookRig;
    if (!rig) {
        engine::Log::Warning("CameraSingleton: no free-look rig to move");
        co_return;
    }
    engine::Ref<engine::GameObject> go(rig->gameObject());
    go->SetActive(false);
    co_await engine::WaitForEndOfFrame();
    if (!go) co_return;
    // Moved only while inactive; the second wait lets a frame end at the new position before the
    // rig returns.
    go->transform()->SetPosition(position);
    co_await engine::WaitForEndOfFrame();
    if (!go) co_return;
    go->SetActive(true);
}
