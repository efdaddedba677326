/*
 * Turns the 3D body into a planar one by OR-ing a fixed set of freeze flags into its constraints
 * at construction, on enabling and after its fields are visited, and by widening 2D forces with z
 * = 0.
 */
#include "engine/physics/Rigidbody2D.h"

#include "engine/core/Fields.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

ENGINE_REGISTER_TYPE(Rigidbody2D, Rigidbody, "Rigidbody2D");

namespace {
const RigidbodyConstraints kPlane =
    RigidbodyConstraints::FreezePositionZ | RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationY;
}

Rigidbody2D::Rigidbody2D() { HoldToPlane(); }

// OR adds flags and clears none: FreezePositionX (2) becomes 2 | 8 | 16 | 32 = 58.
void Rigidbody2D::HoldToPlane() { SetConstraints(constraints() | kPlane); }

void Rigidbody2D::AddForce(const Vector2& force, ForceMode2D mode) {
    Rigidbody::AddForce(Vector3(force.x, force.y, 0.f),
                        mode == ForceMode2D::Impulse ? ForceMode::Impulse : ForceMode::Force);
}

void Rigidbody2D::OnEnable() {
    HoldToPlane();
    Rigidbody::OnEnable();
}

void Rigidbody2D::VisitFields(FieldVisitor& v) {
    Rigidbody::VisitFields(v);
    HoldToPlane();  // loaded constraints may not free the plane
}

}  // namespace engine
