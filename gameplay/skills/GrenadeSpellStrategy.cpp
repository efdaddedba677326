/*
 * Throws a pooled grenade from the first point, aimed by a ray from the second. The ray starts at
 * the cat and the grenade at the throw point, so after a ray hit the direction is worked out again
 * from the throw point. A missing point logs an error and ends the cast; an empty result from the
 * pool leaves just the throw sound.
 */
#include "gameplay/skills/GrenadeSpellStrategy.h"

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/audio/GameSFXManager.h"
#include "foundation/pools/SimplePool.h"
#include "gameplay/skills/SkillHit.h"
#include "gameplay/skills/Grenade.h"

ENGINE_REGISTER_TYPE(GrenadeSpellStrategy, SpellStrategy, "GrenadeSpellStrategy");

void GrenadeSpellStrategy::CastSpell(engine::Transform* spawPosition_1, engine::Transform* spawPosition_2) {
    if (!spawPosition_1 || !spawPosition_2) {
        engine::Log::Error("GrenadeSpellStrategy: no throw point or no cat to throw from; nothing is thrown");
        return;
    }
    Grenade* grenade = SimplePool::Spawn<Grenade>(PoolType::Grenade, spawPosition_1->position(), spawPosition_2->rotation());
    GameSFXManager::PlaySFXByType(SFXType::SFX_GrenadeThrow);
    if (!grenade) return;
    // Has to precede Throw, since it zeroes the body's velocity.
    grenade->OnInit();
    const engine::Vector3 forward = spawPosition_2->forward();
    engine::Vector3 aim = forward;
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(spawPosition_2->position(), forward, hit, kAimDistance, aimLayerMask)) {
        const engine::Vector3 to = hit.point - spawPosition_1->position();
        // A ray hit practically on the throw point gives no usable direction; the aim is then zero
        // and only the upward part remains.
        aim = to.magnitude() > 1e-5f ? to.normalized() : engine::Vector3::zero();
    }
    const float force = playerSkillData ? playerSkillData->throwForce : 0.f;
    const float upward = playerSkillData ? playerSkillData->throwUpwardForce : 0.f;
    // With the defaults of 5 and 2, a level cat facing +z gives an impulse of (0, 2, 5).
    grenade->Throw(aim * force + spawPosition_2->up() * upward);
}

float GrenadeSpellStrategy::GetCoolDown() { return playerSkillData ? playerSkillData->throwCooldown : 0.f; }

void GrenadeSpellStrategy::VisitFields(engine::FieldVisitor& v) {
    SpellStrategy::VisitFields(v);
    v.Field("aimLayerMask", aimLayerMask);
}
