#pragma once
#include "engine/core/Component.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

// The real camera: a perspective view from its object's pose onto the device's screen. The
// one tagged "MainCamera" is Camera::main().
class Camera : public Behaviour {
public:
    void VisitFields(FieldVisitor& v) override;

    static Camera* main();

    float fieldOfView() const { return fieldOfView_; }
    void SetFieldOfView(float fov) { fieldOfView_ = fov; }
    float nearClipPlane() const { return near_; }
    float farClipPlane() const { return far_; }
    int cullingMask() const { return cullingMask_; }
    void SetCullingMask(int mask) { cullingMask_ = mask; }
    // Width over height of the screen.
    float aspect() const;

    // Pixels from the bottom left of the screen; z is the distance in front of the camera
    // (negative behind it).
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    // The same in [0, 1] of the screen.
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    // The point at screen pixels (x, y) and distance z in front of the camera.
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Ray ScreenPointToRay(const Vector2& screen) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    float fieldOfView_ = 60.f;
    float near_ = 0.3f;
    float far_ = 1000.f;
    int cullingMask_ = -1;
};

}  // namespace engine
