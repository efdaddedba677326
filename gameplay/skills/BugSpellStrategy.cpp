/*
 * Casts by spawning a Bug swarm at the first point and giving it a direction that leads away from
 * the second. Both points are required: if either is null, an error is logged and no sound plays.
 * If the pool returns nothing, the sound still plays.
 */
#include "gameplay/skills/BugSpellStrategy.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/audio/GameSFXManager.h"
#include "foundation/pools/SimplePool.h"
#include "gameplay/skills/SkillHit.h"
#include "gameplay/skills/Bug.h"

ENGINE_REGISTER_TYPE(BugSpellStrategy, SpellStrategy, "BugSpellStrategy");

void BugSpellStrategy::CastSpell(engine::Transform* spawPosition_1, engine::Transform* spawPosition_2) {
    if (!spawPosition_1 || !spawPosition_2) {
        engine::Log::Error("BugSpellStrategy: no bug point or no cat to fly away from; nothing is cast");
        return;
    }
    if (Bug* bug = SimplePool::Spawn<Bug>(PoolType::Bug, spawPosition_1->position(), engine::Quaternion::identity())) {
        engine::Vector3 away = spawPosition_1->position() - spawPosition_2->position();
        // Height is dropped before Bug::OnInit normalises: an offset of (3, 1, 4) becomes (3, 0,
        // 4) and then the direction (0.6, 0, 0.8).
        away.y = 0.f;
        bug->OnInit(away);
    }
    // Two entries of the one sound, as authored.
    GameSFXManager::PlayRandomAudioClip({SFXType::SFX_AttackBugMuzzle, SFXType::SFX_AttackBugMuzzle});
}

float BugSpellStrategy::GetCoolDown() { return playerSkillData ? playerSkillData->bugCooldown : 0.f; }
