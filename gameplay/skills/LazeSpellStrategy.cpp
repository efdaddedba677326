/*
 * Spawns one Laze for each of the two points and plays the muzzle sound once for the pair. The
 * points are handled independently: a null one logs an error and the other still fires. The sound
 * plays even when no beam was spawned.
 */
#include "gameplay/skills/LazeSpellStrategy.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/audio/GameSFXManager.h"
#include "foundation/pools/SimplePool.h"
#include "gameplay/skills/SkillHit.h"
#include "gameplay/skills/Laze.h"

ENGINE_REGISTER_TYPE(LazeSpellStrategy, SpellStrategy, "LazeSpellStrategy");

void LazeSpellStrategy::CastSpell(engine::Transform* spawPosition_1, engine::Transform* spawPosition_2) {
    for (engine::Transform* eye : {spawPosition_1, spawPosition_2}) {
        if (!eye) {
            engine::Log::Error("LazeSpellStrategy: no eye point; that beam is not cast");
            continue;
        }
        // The pool gets the eye's transform itself, not a copied position as in the other
        // strategies.
        if (Laze* beam = SimplePool::Spawn<Laze>(PoolType::Laze, eye)) beam->OnInit(true);
    }
    GameSFXManager::PlaySFXByType(SFXType::SFX_AttackLazeMuzzle);
}

float LazeSpellStrategy::GetCoolDown() { return playerSkillData ? playerSkillData->lazeCoolDown : 0.f; }
