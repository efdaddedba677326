#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Enum.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

class btRigidBody;
class btCollisionShape;

namespace engine {

class Collider;
struct PhysicsWorldImpl;
class PhysicsWorld;

// Force: continuous, Δv = F/m × step. Acceleration: continuous, ignores mass.
// Impulse: Δv = F/m at once. VelocityChange: Δv = F at once.
ENGINE_ENUM(ForceMode, int, Force = 0, Impulse = 1, VelocityChange = 2, Acceleration = 5);
ENGINE_ENUM(RigidbodyConstraints, int, None = 0, FreezePositionX = 2, FreezePositionY = 4, FreezePositionZ = 8,
            FreezeRotationX = 16, FreezeRotationY = 32, FreezeRotationZ = 64, FreezePosition = 14,
            FreezeRotation = 112, FreezeAll = 126);
// Continuous sweeps fast bodies so they do not pass through thin geometry.
ENGINE_ENUM(CollisionDetectionMode, int, Discrete = 0, Continuous = 1);

inline RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}

// A simulated body. Its colliders are those on its object and on descendants without a
// nearer body. Dynamic bodies write their pose to the transform after each step; a pose set
// on the transform by code moves the body (a teleport, or the kinematic target).
class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void SetMass(float mass);
    float drag() const { return drag_; }
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool use);
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool kinematic);
    RigidbodyConstraints constraints() const { return constraints_; }
    void SetConstraints(RigidbodyConstraints c);
    CollisionDetectionMode collisionDetectionMode() const { return detection_; }
    void SetCollisionDetectionMode(CollisionDetectionMode m);

    Vector3 velocity() const;
    void SetVelocity(const Vector3& v);
    Vector3 angularVelocity() const;  // radians per second
    void SetAngularVelocity(const Vector3& w);
    Vector3 position() const;
    Quaternion rotation() const;
    // Kinematic: the target of the next step. Dynamic: a teleport.
    void MovePosition(const Vector3& p);
    void MoveRotation(const Quaternion& q);

    // No effect on kinematic bodies or bodies outside the simulation; wakes a sleeping body.
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode = ForceMode::Force);
    // Pushes away from `explosionPosition` lowered by `upwardsModifier`: nothing beyond the radius,
    // full force at radius 0, falling off linearly with the distance to the body.
    void AddExplosionForce(float explosionForce, const Vector3& explosionPosition, float explosionRadius,
                           float upwardsModifier = 0.f, ForceMode mode = ForceMode::Force);

    bool IsSleeping() const;
    void Sleep();
    void WakeUp();
    // True while the body is part of the simulation (its object is active).
    bool IsSimulated() const { return body_ != nullptr; }

    void VisitFields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend struct PhysicsWorldImpl;
    friend class PhysicsWorld;
    void ApplyProps();
    void ApplyDamping(float dt);

    float mass_ = 1.f;
    float drag_ = 0.f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    CollisionDetectionMode detection_ = CollisionDetectionMode::Discrete;
    Vector3 pendingVelocity_, pendingAngular_;

    btRigidBody* body_ = nullptr;
    btCollisionShape* ownShape_ = nullptr;  // compound or placeholder owned by the body
    std::vector<Collider*> solids_;
    bool inWorld_ = false;
    bool queued_ = false;
    bool shapeDirty_ = true;
    bool kinematicDirty_ = false;
    int index_ = -1;
    float dampingDt_ = -1.f;
    uint64_t worldVersion_ = ~0ull;
};

}  // namespace engine
