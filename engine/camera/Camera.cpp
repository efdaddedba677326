/*
 * Converts points between the world and the screen from the object's pose, the vertical field of
 * view and the screen size. Both directions use the same tangent of half the angle, so a change to
 * one projection must be matched in the other. While enabled, the camera is listed with
 * CameraSystem, which is where main() finds it.
 */
#include "engine/camera/Camera.h"

#include <cmath>

#include "engine/camera/CameraSystem.h"
#include "engine/core/Fields.h"
#include "engine/core/Input.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Mathf.h"

namespace engine {

ENGINE_REGISTER_TYPE(Camera, Behaviour, "Camera");

void Camera::VisitFields(FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("fieldOfView", fieldOfView_);
    v.Field("nearClipPlane", near_);
    v.Field("farClipPlane", far_);
    v.Field("cullingMask", cullingMask_);
}

Camera* Camera::main() {
    Engine* eng = Engine::TryCurrent();
    auto* sys = eng ? eng->FindModule<CameraSystem>() : nullptr;
    return sys ? sys->MainCamera() : nullptr;
}

void Camera::OnEnable() { CameraSystem::Current().Add(this); }

// Unlike OnEnable, this accepts that there is no current engine or camera system, as there is then
// no list to leave.
void Camera::OnDisable() {
    if (Engine* eng = Engine::TryCurrent())
        if (auto* sys = eng->FindModule<CameraSystem>()) sys->Remove(this);
}

float Camera::aspect() const {
    int h = Screen::height();
    return h > 0 ? static_cast<float>(Screen::width()) / static_cast<float>(h) : 1.f;
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    // The inverse rotation brings the point into camera space, where z is the depth. At 60 degrees
    // tanHalf is about 0.577, so a point 10 ahead and 5.77 up gets y = 1, the top edge, and a
    // viewport y of 1. Behind the camera z is negative, which mirrors x and y, so callers should
    // check the sign of z.
    Vector3 local = Quaternion::Inverse(transform()->rotation()) * (world - transform()->position());
    float tanHalf = std::tan(fieldOfView_ * 0.5f * Mathf::Deg2Rad);
    // A point in the camera's own plane has no projection; the screen centre stands in rather than
    // a division by nearly zero.
    if (std::fabs(local.z) < 1e-6f || tanHalf <= 0.f) return {0.5f, 0.5f, local.z};
    float x = local.x / (local.z * tanHalf * aspect());
    float y = local.y / (local.z * tanHalf);
    return {(x + 1.f) * 0.5f, (y + 1.f) * 0.5f, local.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    Vector3 v = WorldToViewportPoint(world);
    return {v.x * static_cast<float>(Screen::width()), v.y * static_cast<float>(Screen::height()), v.z};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    // Pixels become -1 to 1 across the screen: 1440 of 1920 gives 0.5. A screen without size
    // counts as its centre.
    float x = w > 0 ? screen.x / w * 2.f - 1.f : 0.f;
    float y = h > 0 ? screen.y / h * 2.f - 1.f : 0.f;
    float tanHalf = std::tan(fieldOfView_ * 0.5f * Mathf::Deg2Rad);
    Vector3 local(x * screen.z * tanHalf * aspect(), y * screen.z * tanHalf, screen.z);
    return transform()->position() + transform()->rotation() * local;
}

Ray Camera::ScreenPointToRay(const Vector2& screen) const {
    // Any positive depth would give the same direction; 1 is enough.
    Vector3 p = ScreenToWorldPoint({screen.x, screen.y, 1.f});
    return Ray(transform()->position(), p - transform()->position());
}

}  // namespace engine
