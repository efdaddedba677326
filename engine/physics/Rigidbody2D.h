#pragma once
#include "engine/math/Vector2.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

ENGINE_ENUM(ForceMode2D, int, Force = 0, Impulse = 1);

// A body held to the x-y plane: its z and its turns about x and y stay frozen whatever the
// content says. It collides through its object's colliders like any other body.
class Rigidbody2D : public Rigidbody {
public:
    Rigidbody2D();

    // Force: Δv = F/m × step; Impulse: Δv = F/m at once.
    void AddForce(const Vector2& force, ForceMode2D mode = ForceMode2D::Force);
    using Rigidbody::AddForce;

    void OnEnable() override;
    void VisitFields(FieldVisitor& v) override;

private:
    void HoldToPlane();
};

}  // namespace engine
