/*
 * Holds a body's physical settings and turns them into calls on its Bullet body. Settings live in
 * the component's own fields, and ApplyProps pushes nearly all of them to Bullet together, so they
 * can change while no body exists. Damping is separate: it depends on the step length, so setters
 * only mark it stale and ApplyDamping converts it. Velocities set without a body are kept in
 * pending fields, while forces are dropped then and also on kinematic bodies.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace engine {

ENGINE_REGISTER_TYPE(Rigidbody, Component, "Rigidbody");

namespace {
// Looks the world up without creating one, so teardown cannot bring a new world into being.
// Callers must handle null.
PhysicsWorldImpl* World() {
    PhysicsWorld* w = PhysicsWorld::Find();
    return w ? &w->impl() : nullptr;
}
}  // namespace

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
    if (body_)
        if (PhysicsWorldImpl* w = World()) w->UnregisterBody(this);
}

// Uses Get rather than World() because enabling is the point where the world may have to be
// created.
void Rigidbody::OnEnable() { PhysicsWorld::Get().impl().RegisterBody(this); }

void Rigidbody::OnDisable() {
    if (PhysicsWorldImpl* w = World()) w->UnregisterBody(this);
}

void Rigidbody::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("mass", mass_);
    v.Field("drag", drag_);
    v.Field("angularDrag", angularDrag_);
    v.Field("useGravity", useGravity_);
    v.Field("isKinematic", isKinematic_);
    v.Field("constraints", constraints_);
    v.Field("collisionDetectionMode", detection_);
    if (v.IsReading()) {
        // Loaded data bypasses SetMass, so its lower bound is repeated here; Bullet would treat a
        // mass of zero as static.
        mass_ = std::max(mass_, 1e-4f);
        ApplyProps();
    }
}

// Safe to repeat after any setting changes; does nothing without a body. The body needs its
// collision shape first, since inertia and the sweep sizes are computed from it.
void Rigidbody::ApplyProps() {
    if (!body_) return;
    btRigidBody* b = body_;
    int flags = b->getCollisionFlags();
    if (isKinematic_) {
        // Zero mass marks a body static in Bullet; a kinematic one must stay movable.
        b->setMassProps(0.f, btVector3(0, 0, 0));
        // setMassProps has just set the static flag for zero mass, so it is masked out here along
        // with setting the kinematic one.
        b->setCollisionFlags((flags & ~btCollisionObject::CF_STATIC_OBJECT) | btCollisionObject::CF_KINEMATIC_OBJECT);
        b->setLinearVelocity(btVector3(0, 0, 0));
        b->setAngularVelocity(btVector3(0, 0, 0));
        b->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        btVector3 inertia(0, 0, 0);
        b->getCollisionShape()->calculateLocalInertia(mass_, inertia);
        b->setMassProps(mass_, inertia);
        // Flags are read again because setMassProps changed them; the copy taken at the top could
        // restore a stale static flag.
        b->setCollisionFlags(b->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        // The plain setActivationState cannot leave DISABLE_DEACTIVATION, so a body that was
        // kinematic needs the forced call before it can sleep again.
        if (b->getActivationState() == DISABLE_DEACTIVATION) b->forceActivationState(ACTIVE_TAG);
    }
    PhysicsWorldImpl* w = World();
    Vector3 g = w ? w->gravity : Vector3{0.f, -9.81f, 0.f};
    b->setGravity(useGravity_ && !isKinematic_ ? ToBt(g) : btVector3(0, 0, 0));
    int c = static_cast<int>(constraints_);
    // A set bit freezes its axis: 2, 4, 8 for movement along x, y, z and 16, 32, 64 for rotation.
    // For example, 80 (16 + 64) leaves only rotation about y free.
    b->setLinearFactor(btVector3(c & 2 ? 0.f : 1.f, c & 4 ? 0.f : 1.f, c & 8 ? 0.f : 1.f));
    b->setAngularFactor(btVector3(c & 16 ? 0.f : 1.f, c & 32 ? 0.f : 1.f, c & 64 ? 0.f : 1.f));
    if (detection_ == CollisionDetectionMode::Continuous) {
        btVector3 mn, mx;
        b->getCollisionShape()->getAabb(btTransform::getIdentity(), mn, mx);
        btVector3 ext = (mx - mn) * 0.5f;
        // The smallest half extent sets the scale, so thin bodies are swept sooner. Half extents
        // of 0.5, 1 and 0.5 give a motion threshold of 0.25 and a sweep radius of 0.4.
        float e = std::max(0.01f, std::min({ext.x(), ext.y(), ext.z()}));
        b->setCcdMotionThreshold(e * 0.5f);
        b->setCcdSweptSphereRadius(e * 0.8f);
    } else {
        // A zero threshold turns Bullet's continuous detection off.
        b->setCcdMotionThreshold(0.f);
    }
    b->updateInertiaTensor();
    // No real step length is negative, so the next ApplyDamping cannot take its early return.
    dampingDt_ = -1.f;
}

// Needs a positive dt, and recomputes only when dt or a drag value changed, which spares two pow
// calls per step.
void Rigidbody::ApplyDamping(float dt) {
    if (!body_ || dt == dampingDt_) return;
    dampingDt_ = dt;
    // Per step v *= 1 / (1 + dt·drag); Bullet applies (1 - d)^dt.
    auto conv = [dt](float drag) { return drag <= 0.f ? 0.f : 1.f - std::pow(1.f / (1.f + dt * drag), 1.f / dt); };
    // With drag 1 and dt 0.02 the step factor is 1 / 1.02, about 0.980; raised to the 50th power
    // it is about 0.372, so Bullet gets a damping of about 0.628.
    body_->setDamping(std::clamp(conv(drag_), 0.f, 1.f), std::clamp(conv(angularDrag_), 0.f, 1.f));
}

void Rigidbody::SetMass(float mass) {
    mass_ = std::max(mass, 1e-4f);
    ApplyProps();
}
void Rigidbody::SetDrag(float drag) {
    drag_ = std::max(0.f, drag);
    dampingDt_ = -1.f;
}
void Rigidbody::SetAngularDrag(float drag) {
    angularDrag_ = std::max(0.f, drag);
    dampingDt_ = -1.f;
}
void Rigidbody::SetUseGravity(bool use) {
    useGravity_ = use;
    ApplyProps();
    // A sleeping body would otherwise hang in place after gravity is switched on.
    if (body_ && !isKinematic_) body_->activate(true);
}
void Rigidbody::SetIsKinematic(bool kinematic) {
    if (kinematic == isKinematic_) return;
    isKinematic_ = kinematic;
    // Runs before BodyChanged so the body's new flags are in place when its pairs are filtered
    // again.
    ApplyProps();
    // The pair rules depend on it: the body re-enters the broadphase.
    if (PhysicsWorldImpl* w = World()) w->BodyChanged(this, true);
}
void Rigidbody::SetConstraints(RigidbodyConstraints c) {
    constraints_ = c;
    ApplyProps();
}
void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode m) {
    detection_ = m;
    ApplyProps();
}

Vector3 Rigidbody::velocity() const { return body_ ? FromBt(body_->getLinearVelocity()) : pendingVelocity_; }

void Rigidbody::SetVelocity(const Vector3& v) {
    if (!body_) {
        pendingVelocity_ = v;
        return;
    }
    if (isKinematic_) return;
    body_->setLinearVelocity(ToBt(v));
    // Setting zero does not wake a sleeping body, so stopping a body repeatedly lets it rest.
    if (v.sqrMagnitude() > 0.f) body_->activate(true);
}

Vector3 Rigidbody::angularVelocity() const { return body_ ? FromBt(body_->getAngularVelocity()) : pendingAngular_; }

void Rigidbody::SetAngularVelocity(const Vector3& w) {
    if (!body_) {
        pendingAngular_ = w;
        return;
    }
    if (isKinematic_) return;
    body_->setAngularVelocity(ToBt(w));
    if (w.sqrMagnitude() > 0.f) body_->activate(true);
}

Vector3 Rigidbody::position() const {
    return body_ ? FromBt(body_->getWorldTransform().getOrigin()) : transform()->position();
}

Quaternion Rigidbody::rotation() const {
    return body_ ? FromBt(body_->getWorldTransform().getRotation()) : transform()->rotation();
}

// Writes the transform, not the Bullet body, whereas position() reads the body while there is one.
void Rigidbody::MovePosition(const Vector3& p) { transform()->SetPosition(p); }
void Rigidbody::MoveRotation(const Quaternion& q) { transform()->SetRotation(q); }

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (!body_ || isKinematic_) return;
    body_->activate(true);
    btVector3 f = ToBt(force);
    switch (mode) {
        case ForceMode::Force: body_->applyCentralForce(f); break;
        // Scaling by mass cancels Bullet's division: mass 4 and acceleration 3 give force 12,
        // which again accelerates by 3.
        case ForceMode::Acceleration: body_->applyCentralForce(f * mass_); break;
        case ForceMode::Impulse: body_->applyCentralImpulse(f); break;
        case ForceMode::VelocityChange:
            // Writing velocity directly skips the axis locks, so the linear factor is applied by
            // hand.
            body_->setLinearVelocity(body_->getLinearVelocity() + f * body_->getLinearFactor());
            break;
    }
}

void Rigidbody::AddRelativeForce(const Vector3& force, ForceMode mode) { AddForce(rotation() * force, mode); }

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (!body_ || isKinematic_) return;
    body_->activate(true);
    btVector3 t = ToBt(torque);
    auto inertiaWorld = [this](const btVector3& v) {
        // World inertia from the local diagonal: R · I · Rᵀ · v.
        btMatrix3x3 r = body_->getWorldTransform().getBasis();
        btVector3 inv = body_->getInvInertiaDiagLocal();
        btVector3 local = r.transpose() * v;
        // Bullet stores inverse inertia, so dividing by it multiplies by inertia. An axis with
        // inverse zero cannot be turned and yields zero instead of a division by zero.
        btVector3 scaled(inv.x() > 0 ? local.x() / inv.x() : 0, inv.y() > 0 ? local.y() / inv.y() : 0,
                         inv.z() > 0 ? local.z() / inv.z() : 0);
        return r * scaled;
    };
    switch (mode) {
        case ForceMode::Force: body_->applyTorque(t); break;
        case ForceMode::Acceleration: body_->applyTorque(inertiaWorld(t)); break;
        case ForceMode::Impulse: body_->applyTorqueImpulse(t); break;
        case ForceMode::VelocityChange:
            body_->setAngularVelocity(body_->getAngularVelocity() + t * body_->getAngularFactor());
            break;
    }
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& pos, ForceMode mode) {
    if (!body_ || isKinematic_) return;
    body_->activate(true);
    // Bullet expects the offset from the centre of mass in world axes; a nonzero offset also
    // produces spin.
    btVector3 rel = ToBt(pos) - body_->getCenterOfMassPosition();
    btVector3 f = ToBt(force);
    switch (mode) {
        case ForceMode::Force: body_->applyForce(f, rel); break;
        case ForceMode::Acceleration: body_->applyForce(f * mass_, rel); break;
        case ForceMode::Impulse: body_->applyImpulse(f, rel); break;
        case ForceMode::VelocityChange: body_->applyImpulse(f * mass_, rel); break;
    }
}

void Rigidbody::AddExplosionForce(float explosionForce, const Vector3& explosionPosition, float explosionRadius,
                                  float upwardsModifier, ForceMode mode) {
    if (!body_ || isKinematic_) return;
    Vector3 p = position();
    float d = Vector3::Distance(p, explosionPosition);
    float falloff = 1.f;
    if (explosionRadius > 0.f) {
        if (d > explosionRadius) return;
        // Linear falloff from the true centre: force 500, radius 10 and distance 4 give 300. A
        // radius of zero or less means full strength at any distance.
        falloff = 1.f - d / explosionRadius;
    }
    // Lowering the origin tilts the push upwards but leaves the falloff unchanged.
    Vector3 from = explosionPosition - Vector3{0.f, upwardsModifier, 0.f};
    Vector3 dir = p - from;
    dir = dir.sqrMagnitude() > 1e-12f ? dir.normalized() : Vector3::up();
    AddForce(dir * (explosionForce * falloff), mode);
}

bool Rigidbody::IsSleeping() const { return body_ && !isKinematic_ && !body_->isActive(); }

void Rigidbody::Sleep() {
    if (!body_ || isKinematic_) return;
    // Velocities are cleared so the body does not resume its old motion on waking.
    body_->setLinearVelocity(btVector3(0, 0, 0));
    body_->setAngularVelocity(btVector3(0, 0, 0));
    body_->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    if (body_ && !isKinematic_) body_->activate(true);
}

}  // namespace engine
