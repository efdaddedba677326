/*
 * Ties a collider's life to the physics world: enabling registers it, while disabling or
 * destruction unregisters it. Setters store their value and tell the world only when the
 * collider's state calls for it, so changes made while Off wait for registration. Teardown and
 * change notices use Find and do nothing without a world.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace engine {

ENGINE_REGISTER_TYPE(Collider, Behaviour, "Collider");

GameObject* Collision::gameObject() const { return collider ? collider->gameObject() : nullptr; }
Transform* Collision::transform() const { return collider ? collider->transform() : nullptr; }

Collider::Collider() {
    // Colliders have no per-frame work; keep them out of the update lists.
    receivesUpdates_ = false;
}

Collider::~Collider() {
    if (state_ != State::Off)
        if (PhysicsWorld* w = PhysicsWorld::Find()) w->impl().UnregisterCollider(this);
}

void Collider::OnEnable() { PhysicsWorld::Get().impl().RegisterCollider(this); }

void Collider::OnDisable() {
    if (PhysicsWorld* w = PhysicsWorld::Find()) w->impl().UnregisterCollider(this);
}

void Collider::SetIsTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    if (state_ == State::Off) {
        isTrigger_ = trigger;
        return;
    }
    PhysicsWorldImpl& w = PhysicsWorld::Get().impl();
    // The collider is unregistered under its old flag and registered under the new one, so the
    // flag never changes while the world holds the collider.
    w.UnregisterCollider(this);
    isTrigger_ = trigger;
    w.RegisterCollider(this);
}

void Collider::ShapeChanged() {
    if (state_ == State::Off) return;
    if (PhysicsWorld* w = PhysicsWorld::Find()) w->impl().ColliderShapeChanged(this);
}

Rigidbody* Collider::attachedRigidbody() const {
    if (state_ == State::Live) return body_;
    if (isController_ || !gameObject()) return nullptr;
    // The search starts at the collider's own object. The nearest Rigidbody wins, but an object
    // with a CharacterController and no Rigidbody ends it with null.
    for (Transform* t = transform(); t; t = t->parent()) {
        GameObject* go = t->gameObject();
        if (auto* rb = go->GetComponent<Rigidbody>()) return rb;
        if (go->GetComponent<CharacterController>()) return nullptr;
    }
    return nullptr;
}

Bounds Collider::bounds() const {
    if (state_ != State::Live || !shape_) return Bounds{transform()->position(), Vector3::zero()};
    PhysicsWorldImpl* w = PhysicsWorldImpl::Of(const_cast<Collider*>(this));
    // A collider without an object of its own gets its pose from ShapePose.
    btTransform pose = object_ ? object_->getWorldTransform() : w->ShapePose(this);
    btVector3 mn, mx;
    shape_->getAabb(pose, mn, mx);
    return Bounds::FromMinMax(FromBt(mn), FromBt(mx));
}

void Collider::SetFriction(float friction) {
    // Infinity would pass through the lower limit, so non-finite values are replaced first.
    friction_ = std::isfinite(friction) ? std::max(0.f, friction) : 0.6f;
    if (state_ == State::Live)
        if (PhysicsWorld* w = PhysicsWorld::Find()) w->impl().ApplyMaterial(this);
}

void Collider::SetBounciness(float bounciness) {
    bounciness_ = std::isfinite(bounciness) ? std::clamp(bounciness, 0.f, 1.f) : 0.f;
    if (state_ == State::Live)
        if (PhysicsWorld* w = PhysicsWorld::Find()) w->impl().ApplyMaterial(this);
}

void Collider::VisitFields(FieldVisitor& v) {
    Behaviour::VisitFields(v);
    // A copy is visited so that SetIsTrigger can still compare with the old value; reading
    // straight into isTrigger_ would make it return early without registering again.
    bool trigger = isTrigger_;
    v.Field("isTrigger", trigger);
    float friction = friction_, bounciness = bounciness_;
    v.Field("friction", friction);
    v.Field("bounciness", bounciness);
    if (v.IsReading()) {
        SetIsTrigger(trigger);
        if (!std::isfinite(friction) || friction < 0.f)
            Log::Error("Collider on '{}': friction must be 0 or more, got {}; using 0.6", gameObject()->name(), friction);
        if (!std::isfinite(bounciness) || bounciness < 0.f || bounciness > 1.f)
            Log::Error("Collider on '{}': bounciness must be from 0 to 1, got {}; clamped", gameObject()->name(), bounciness);
        // SetFriction alone would turn a negative value into 0; replacing it here makes -1 give
        // 0.6, as the message says.
        SetFriction(std::isfinite(friction) && friction < 0.f ? 0.6f : friction);
        SetBounciness(bounciness);
    }
}

}  // namespace engine
