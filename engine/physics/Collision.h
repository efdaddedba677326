#pragma once
#include <vector>

#include "engine/math/Vector3.h"

namespace engine {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

// One point of a contact, as seen by the object that receives the event.
struct ContactPoint {
    Vector3 point;
    Vector3 normal;            // points from the other collider towards this one
    float separation = 0.f;    // negative while penetrating
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// What a collision hook learns about the other side. Valid during the hook only.
struct Collision {
    Collider* collider = nullptr;    // the other collider
    Rigidbody* rigidbody = nullptr;  // the body the other collider is attached to, or null
    Vector3 relativeVelocity;        // velocity of this side minus the other side's
    Vector3 impulse;                 // total impulse the solver applied to this side in the step
    std::vector<ContactPoint> contacts;

    GameObject* gameObject() const;
    Transform* transform() const;
    int contactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint& GetContact(int index) const { return contacts.at(static_cast<size_t>(index)); }
};

}  // namespace engine
