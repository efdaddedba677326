#pragma once
#include "engine/core/Component.h"
#include "engine/core/Enum.h"
#include "engine/math/Vector3.h"

namespace engine {
class Rigidbody;
}

// Holds its object's body still (kinematic, no gravity) from scene start until an authored
// event releases it with a push.
class ToggleRigidbody : public engine::Behaviour {
public:
    ENGINE_NESTED_ENUM(Direction, int, Right = 0, Left = 1, Forward = 2, Back = 3, Up = 4, Down = 5)

    engine::Rigidbody* rb = nullptr;
    Direction direction = Direction::Right;

    void Start() override;
    void SetUp();
    // Releases the body and applies GetDirectionVector(direction) × power once as a continuous force.
    void ToggleRigidbodyComponent(int power);
    // The world unit vector of `dir`; zero for a value outside the set.
    static engine::Vector3 GetDirectionVector(Direction dir);

    void VisitFields(engine::FieldVisitor& v) override;

private:
    engine::Ref<engine::Rigidbody> body_;
};
