/*
 * Looks up the main camera once in Start, then copies its rotation onto the object in each
 * LateUpdate; with no camera found, the rotation stays as it is.
 */
#include "gameplay/world/FaceCamera.h"

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(FaceCamera, engine::Behaviour, "FaceCamera");

void FaceCamera::Start() {
    if (engine::Camera* cam = engine::Camera::main()) CameraTransform = engine::Ref<engine::Transform>(cam->transform());
}

void FaceCamera::LateUpdate() {
    if (engine::Transform* cam = CameraTransform.Get()) transform()->SetRotation(cam->rotation());
}
