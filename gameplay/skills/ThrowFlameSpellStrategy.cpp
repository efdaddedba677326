/*
 * Casts the flame by taking one from its pool at the first point, arming it and playing the muzzle
 * sound; the cooldown is read from the skill data.
 */
#include "gameplay/skills/ThrowFlameSpellStrategy.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/audio/GameSFXManager.h"
#include "foundation/pools/SimplePool.h"
#include "gameplay/skills/SkillHit.h"
#include "gameplay/skills/ThrowFlame.h"

ENGINE_REGISTER_TYPE(ThrowFlameSpellStrategy, SpellStrategy, "ThrowFlameSpellStrategy");

void ThrowFlameSpellStrategy::CastSpell(engine::Transform* spawPosition_1, engine::Transform*) {
    if (!spawPosition_1) {
        engine::Log::Error("ThrowFlameSpellStrategy: no mouth point; nothing is cast");
        return;
    }
    // OnInit has to follow the spawn, since it starts the timer that returns the flame. If the
    // pool gives none, only this set-up is skipped and the sound still plays.
    if (ThrowFlame* flame = SimplePool::Spawn<ThrowFlame>(PoolType::ThrowFlame, spawPosition_1)) flame->OnInit(true);
    GameSFXManager::PlaySFXByType(SFXType::SFX_AttackFireMuzzle);
}

float ThrowFlameSpellStrategy::GetCoolDown() { return playerSkillData ? playerSkillData->flameCoolDown : 0.f; }
