/*
 * Runs one pooled flame from set-up to its return to the pool. OnInit starts two separate clocks,
 * the timed despawn and the flicker, and OnTriggerEnter turns each entry into a hit. With canHit
 * false neither the flicker nor the hits happen.
 */
#include "gameplay/skills/ThrowFlame.h"

#include "engine/async/Waits.h"
#include "engine/core/Fields.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/core/Cache.h"
#include "gameplay/items/IHit.h"
#include "gameplay/skills/SkillHit.h"

ENGINE_REGISTER_TYPE(ThrowFlame, GameUnit, "ThrowFlame");

void ThrowFlame::OnInit(bool canHit_) {
    canHit = canHit_;
    // Scheduled by name, so the string has to match the method. Without skill data the delay is 0.
    Invoke("OnDespawn", playerSkillData ? playerSkillData->flameTimeDisable : 0.f);
    if (canHit) StartCoroutine(Flicker());
}

// 7 / 2 gives 3 and 1 / 2 gives 0, so a large divisor can reduce a hit to nothing.
int ThrowFlame::FlameDamage(int damage, int divisor) { return divisor == 0 ? 0 : damage / divisor; }

// Ends with the flame's deactivation when it goes back to its pool.
engine::Routine ThrowFlame::Flicker() {
    for (;;) {
        co_await engine::WaitForSeconds(kFlickerSeconds);
        if (engine::BoxCollider* box = boxCollider.Get()) box->SetEnabled(false);
        co_await engine::WaitForSeconds(kFlickerSeconds);
        // The box is looked up again after each wait, since it may have been destroyed meanwhile.
        if (engine::BoxCollider* box = boxCollider.Get()) box->SetEnabled(true);
    }
}

void ThrowFlame::OnTriggerEnter(engine::Collider* other) {
    if (!canHit) return;
    IHit* hit = Cache::GetIHit(other);
    if (!hit) return;
    // Missing skill data gives divisor 0 and therefore damage 0, yet the hit is still delivered.
    // With damage 25 and divisor 4 the target receives 6.
    const int divisor = playerSkillData ? playerSkillData->fractionalDamage : 0;
    const int damage = FlameDamage(skill_hit::BaseDamage("ThrowFlame", gameObject()), divisor);
    skill_hit::Hit(*hit, static_cast<float>(damage), transform()->position());
}

void ThrowFlame::VisitFields(engine::FieldVisitor& v) {
    GameUnit::VisitFields(v);
    v.Field("playerSkillData", playerSkillData);
    v.Field("canHit", canHit);
    v.Field("boxCollider", boxCollider);
}
