#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

// Works out the launch speed of a throw from StartPoint through EndPoint at Angle degrees
// (gravity 10) and fires a copy of Bullet with it in the plane physics.
class ThrowObject : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> StartPoint;
    engine::Ref<engine::Transform> EndPoint;
    int Angle = 45;
    int Trajectory_num = 100;
    float V = 0.f;
    float Config = 0.1f;
    float Angle_Rad = 0.f;
    engine::Ref<engine::GameObject> Bullet;

    // Fills V, Angle_Rad and Config's sign; false (with an error) when no finite speed reaches EndPoint.
    bool CalV();
    // The copy fired, or none when the throw cannot be computed.
    engine::GameObject* Fire();

    void VisitFields(engine::FieldVisitor& v) override;
};
