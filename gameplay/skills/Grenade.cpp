/*
 * Takes a pooled grenade from arming to explosion. OnInit clears its motion and starts the fuse,
 * and Throw then adds the impulse, so OnInit has to be called first. The fuse and a successful
 * contact both end in OnDespawn, whose active check lets only the first of them take effect.
 */
#include "gameplay/skills/Grenade.h"

#include "engine/core/Fields.h"
#include "engine/physics/Collider.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/audio/GameSFXManager.h"
#include "foundation/core/Cache.h"
#include "gameplay/items/IHit.h"
#include "gameplay/skills/SkillHit.h"

ENGINE_REGISTER_TYPE(Grenade, GameUnit, "Grenade");
ENGINE_REGISTER_METHOD(Grenade, OnDespawn);

void Grenade::OnInit() {
    CancelInvoke("OnDespawn");
    if (engine::Rigidbody* body = rb.Get()) {
        // The throw's impulse adds to the current velocity, so motion left from an earlier flight
        // would bend the new one.
        body->SetVelocity(engine::Vector3::zero());
        body->SetAngularVelocity(engine::Vector3::zero());
    }
    Invoke("OnDespawn", kFuseSeconds);
}

void Grenade::Throw(const engine::Vector3& force) {
    if (engine::Rigidbody* body = rb.Get()) body->AddForce(force, engine::ForceMode::Impulse);
}

void Grenade::OnDespawn() {
    if (!gameObject()->activeSelf()) return;
    // After an impact at 1 s the fuse would still have 2 s to run and could set off the grenade in
    // its next use.
    CancelInvoke("OnDespawn");
    skill_hit::Shake(CameraShakeType::veryslight);
    GameSFXManager::PlaySFXByType(SFXType::SFX_AttackGrenade);
    skill_hit::PlayEffect(vfx_Grenade.Get(), transform()->position());
    GameUnit::OnDespawn();
}

void Grenade::OnTriggerEnter(engine::Collider* other) {
    IHit* hit = Cache::GetIHit(other);
    if (!hit) return;
    const float multiplier = playerSkillData ? playerSkillData->grenadeDamageMultiplier : 1.f;
    const float damage = static_cast<float>(skill_hit::BaseDamage("Grenade", gameObject())) * multiplier;
    // OnHit has already been called when Hit returns false; only the explosion is withheld.
    if (!skill_hit::Hit(*hit, damage, transform()->position())) return;  // too high: it flies on
    engine::Log::Info("Grenade hit {}", other->gameObject()->name());
    OnDespawn();
}

void Grenade::VisitFields(engine::FieldVisitor& v) {
    GameUnit::VisitFields(v);
    v.Field("playerSkillData", playerSkillData);
    v.Field("rb", rb);
    v.Field("vfx_Grenade", vfx_Grenade);
}
