/*
 * Casts by spawning a pooled BlackHole at the first point and starting it with OnInit; the second
 * point is ignored. Without a first point it logs an error and stops there. When the pool yields
 * no object, the sound and the shake still play.
 */
#include "gameplay/skills/BlackHoleStrategy.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/audio/GameSFXManager.h"
#include "foundation/pools/SimplePool.h"
#include "gameplay/skills/SkillHit.h"
#include "gameplay/skills/BlackHole.h"

ENGINE_REGISTER_TYPE(BlackHoleStrategy, SpellStrategy, "BlackHoleStrategy");

void BlackHoleStrategy::CastSpell(engine::Transform* spawPosition_1, engine::Transform*) {
    if (!spawPosition_1) {
        engine::Log::Error("BlackHoleStrategy: no point to cast at; nothing is cast");
        return;
    }
    if (BlackHole* hole = SimplePool::Spawn<BlackHole>(PoolType::BlackHole, spawPosition_1->position(),
                                                       engine::Quaternion::identity()))
        hole->OnInit();
    GameSFXManager::PlaySFXByType(SFXType::SFX_AttackBlackhole);
    skill_hit::Shake(CameraShakeType::slight);
}

// Reads the same value as the delay of BlackHole::DisableObject, so the cool-down is as long as
// the hole's life.
float BlackHoleStrategy::GetCoolDown() { return playerSkillData ? playerSkillData->blackHoleTimeDisable : 0.f; }
