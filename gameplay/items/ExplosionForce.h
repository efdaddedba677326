#pragma once
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Rigidbody.h"

// The breaking physics of an item: its pieces (the children with colliders) carry held bodies
// until the item dies, then fly apart from the explosion point.
class ExplosionForce : public engine::Behaviour {
public:
    float radius = 1.f;
    float power = 4.f;
    engine::Ref<engine::Transform> explosionPos;  // not read
    std::vector<engine::Ref<engine::Rigidbody>> rigidbodies;
    engine::Vector3 realExplosionPos;

    // Destroys at once every body on this object and its children.
    void RemoveRigidbodiesFromChildren();
    // Gives every active descendant with a collider (not one named "h") a held body: kinematic,
    // no gravity. A body added here makes its object non-static and its mesh collider convex.
    void AddRigidbodiesToChildren();
    // Releases every piece: dynamic, with gravity.
    void ActiveRb();
    // Releases every piece and pushes it away from realExplosionPos (this object's current
    // position when none was given, which is not stored) as an impulse of `power` within
    // `radius`, lifted by power x 1.5.
    void Explosion();
    // Destroys every piece's body: the pieces stay where they lie, without physics.
    void DisableAllRb();
    void SetExplosionPos(const engine::Vector3& p) { realExplosionPos = p; }
    void SetRadius(float r) { radius = r; }

    void VisitFields(engine::FieldVisitor& v) override;
};
