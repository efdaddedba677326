#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Bounds.h"
#include "engine/math/Vector3.h"

class btCollisionObject;
class btCollisionShape;

namespace engine {

class Rigidbody;
class CharacterController;
struct PhysicsWorldImpl;

// The geometry of a collider in its object's local space, before scaling.
struct ShapeDesc {
    enum class Kind { Box, Sphere, Capsule, Convex };
    Kind kind = Kind::Box;
    Vector3 center;
    Vector3 halfExtents{0.5f, 0.5f, 0.5f};
    float radius = 0.5f;
    float height = 2.f;  // capsule: total height, caps included
    int axis = 1;        // capsule: 0 x, 1 y, 2 z
    const std::vector<Vector3>* points = nullptr;  // convex hull points
};

// Base of every collider. Takes part in the simulation while enabled and its object is active;
// attached to the nearest Rigidbody on its object or an ancestor, otherwise static.
class Collider : public Behaviour {
public:
    Collider();
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    // Switching it while in the simulation ends the current contacts and starts fresh ones.
    void SetIsTrigger(bool trigger);
    // The body this collider moves with, or null for a static collider.
    Rigidbody* attachedRigidbody() const;
    // World-space box around the collider (empty at the object's position when not simulated).
    Bounds bounds() const;
    // True while the collider is part of the simulation.
    bool IsSimulated() const { return state_ != State::Off; }
    // Surface material (content keys "friction" and "bounciness"). Two touching sides combine by
    // multiplying; a body with several colliders uses their average.
    float friction() const { return friction_; }
    void SetFriction(float friction);
    float bounciness() const { return bounciness_; }
    void SetBounciness(float bounciness);

    void VisitFields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    virtual ShapeDesc Describe() const = 0;

protected:
    // Subclasses call it after a change of their geometry.
    void ShapeChanged();
    // Character controllers act as movers for the pair rules and own their capsule object.
    bool isController_ = false;

private:
    friend struct PhysicsWorldImpl;
    enum class State : uint8_t { Off, Pending, Live };
    State state_ = State::Off;
    bool isTrigger_ = false;
    bool queued_ = false;
    uint8_t receivers_ = 0;       // contact hooks overridden on the objects messages reach
    uint64_t receiverStamp_ = 0;  // the components' versions `receivers_` was taken at
    float friction_ = 0.6f;
    float bounciness_ = 0.f;
    bool shapeDirty_ = false;
    Rigidbody* body_ = nullptr;
    CharacterController* controller_ = nullptr;
    btCollisionObject* object_ = nullptr;
    btCollisionShape* shape_ = nullptr;
    int index_ = -1;
    int solidIndex_ = -1;
    int touching_ = 0;
    uint64_t worldVersion_ = ~0ull;
    uint64_t localVersion_ = ~0ull;
    Vector3 scale_{1.f, 1.f, 1.f};
};

}  // namespace engine
