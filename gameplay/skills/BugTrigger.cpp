/*
 * Handles a single burst: a contact deals damage if the collider has an IHit, then the feedback
 * plays and the object deactivates itself. The active flag doubles as the spent marker, which the
 * handler checks first. Bug::OnInit sets it again when the swarm is reused.
 */
#include "gameplay/skills/BugTrigger.h"

#include "engine/core/Fields.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/audio/GameSFXManager.h"
#include "foundation/core/Cache.h"
#include "gameplay/items/IHit.h"
#include "gameplay/skills/SkillHit.h"

ENGINE_REGISTER_TYPE(BugTrigger, engine::Behaviour, "BugTrigger");

void BugTrigger::Active() { gameObject()->SetActive(true); }

void BugTrigger::Disable() { gameObject()->SetActive(false); }

void BugTrigger::OnTriggerEnter(engine::Collider* other) {
    // A bug already spent this step strikes nothing more.
    if (!gameObject()->activeSelf()) return;
    const engine::Vector3 at = transform()->position();
    // The result of Hit is ignored, so a target above the cat's level uses up the bug too, unlike
    // a grenade.
    if (IHit* hit = Cache::GetIHit(other))
        skill_hit::Hit(*hit, static_cast<float>(skill_hit::BaseDamage("BugTrigger", gameObject())), at);
    skill_hit::Shake(CameraShakeType::veryslight);
    GameSFXManager::PlaySFXByType(SFXType::SFX_BugAttack1);
    skill_hit::PlayEffect(vfx_Bug.Get(), at);
    Disable();
}

void BugTrigger::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("vfx_Bug", vfx_Bug);
}
