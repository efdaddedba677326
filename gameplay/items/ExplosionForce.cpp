/*
 * Holds an item's pieces still until it breaks, then lets physics take them.
 * AddRigidbodiesToChildren has to run first, since it fills the list the other steps work through.
 * Explosion throws the pieces and ActiveRb merely lets them fall; DisableAllRb later removes their
 * bodies. Item calls these from its setup, its death and a delayed cleanup.
 */
#include "gameplay/items/ExplosionForce.h"

#include "engine/core/Fields.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"

ENGINE_REGISTER_TYPE(ExplosionForce, engine::Behaviour, "ExplosionForce");

void ExplosionForce::RemoveRigidbodiesFromChildren() {
    // Immediate, because AddRigidbodiesToChildren looks for bodies right afterwards and must not
    // pick up ones about to be destroyed.
    for (engine::Rigidbody* rb : GetComponentsInChildren<engine::Rigidbody>()) engine::Object::DestroyImmediate(rb);
}

void ExplosionForce::AddRigidbodiesToChildren() {
    RemoveRigidbodiesFromChildren();
    rigidbodies.clear();
    // Pieces are collected first and changed afterwards, so no component is added while the
    // hierarchy is being walked.
    std::vector<engine::GameObject*> pieces;
    gameObject()->ForEachInHierarchy(
        [&](engine::GameObject* go) {
            // The root is left out: its own collider is the item's hit box, not a piece.
            if (go == gameObject() || go->name() == "h" || !go->GetComponent<engine::Collider>()) return;
            pieces.push_back(go);
        },
        false);
    for (engine::GameObject* go : pieces) {
        engine::Rigidbody* rb = go->GetComponent<engine::Rigidbody>();
        if (!rb) {
            rb = go->AddComponent<engine::Rigidbody>();
            go->SetIsStatic(false);
            // A body moved by physics needs a convex shape, and this one becomes dynamic when the
            // item breaks.
            if (auto* mesh = go->GetComponent<engine::MeshCollider>()) mesh->SetConvex(true);
        }
        rb->SetUseGravity(false);
        rb->SetIsKinematic(true);
        rigidbodies.emplace_back(rb);
    }
}

void ExplosionForce::ActiveRb() {
    for (auto& r : rigidbodies)
        if (engine::Rigidbody* rb = r.Get()) {
            rb->SetIsKinematic(false);
            rb->SetUseGravity(true);
        }
}

void ExplosionForce::Explosion() {
    // Without a given point this blast comes from where the object is now; nothing is stored,
    // so a pooled owner cast somewhere else blasts from there.
    const engine::Vector3 from =
        realExplosionPos.sqrMagnitude() < 1e-10f ? transform()->position() : realExplosionPos;
    for (auto& r : rigidbodies) {
        engine::Rigidbody* rb = r.Get();
        if (!rb) continue;
        rb->SetUseGravity(true);
        // Must come before the impulse, since a kinematic body does not respond to forces.
        rb->SetIsKinematic(false);
        // The fourth argument is the lift: the default power of 4 gives 6.
        rb->AddExplosionForce(power, from, radius, power * 1.5f, engine::ForceMode::Impulse);
    }
}

void ExplosionForce::DisableAllRb() {
    // The list is not cleared; later calls skip references whose body is gone.
    for (auto& r : rigidbodies)
        if (engine::Rigidbody* rb = r.Get()) engine::Object::Destroy(rb);
}

void ExplosionForce::VisitFields(engine::FieldVisitor& v) {
    engine::Behaviour::VisitFields(v);
    v.Field("radius", radius);
    v.Field("power", power);
    v.Field("explosionPos", explosionPos);
    v.Field("rigidbodies", rigidbodies);
    v.Field("realExplosionPos", realExplosionPos);
}
