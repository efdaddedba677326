/*
 * Casts the tornado by placing a pooled one at the first point's position and setting it up, then
 * adds the sound and a slight camera shake.
 */
#include "gameplay/skills/TornadoSpellStrategy.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/audio/GameSFXManager.h"
#include "foundation/pools/SimplePool.h"
#include "gameplay/skills/SkillHit.h"
#include "gameplay/skills/Tornado.h"

ENGINE_REGISTER_TYPE(TornadoSpellStrategy, SpellStrategy, "TornadoSpellStrategy");

void TornadoSpellStrategy::CastSpell(engine::Transform* spawPosition_1, engine::Transform*) {
    if (!spawPosition_1) {
        engine::Log::Error("TornadoSpellStrategy: no point to cast at; nothing is cast");
        return;
    }
    // OnInit schedules the tornado's end, so it has to follow the spawn. The sound and shake come
    // even if the pool gives nothing.
    if (Tornado* tornado = SimplePool::Spawn<Tornado>(PoolType::Tornado, spawPosition_1->position(),
                                                      engine::Quaternion::identity()))
        tornado->OnInit();
    GameSFXManager::PlaySFXByType(SFXType::SFX_AttackTornado);
    skill_hit::Shake(CameraShakeType::slight);
}

// The tornado's lifetime doubles as the cooldown, so changing tornadoTimeDisable changes both.
float TornadoSpellStrategy::GetCoolDown() { return playerSkillData ? playerSkillData->tornadoTimeDisable : 0.f; }
