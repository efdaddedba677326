/*
 * Runs the witch from her own Start instead of through a spawning controller, and supplies the
 * sounds and the attack flash as overrides of the aggressive bot's hooks.
 */
#include "gameplay/bots/WitchBot.h"

#include "engine/core/Fields.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/Tweens.h"
#include "foundation/audio/GameSFXManager.h"
#include "gameplay/bots/AggressionBotIdleState.h"

ENGINE_REGISTER_TYPE(WitchBot, AggressionBot, "WitchBot");

void WitchBot::Start() {
    // Same order as for the pooled cats: initialise first, then enter a state.
    OnInit();
    ChangeState(SharedState<AggressionBotIdleState>());
}

void WitchBot::PlaySFXAttack() {
    GameSFXManager::PlaySFXByType(SFXType::SFX_Punch1, 1.f, false);
    // The sound comes first, so a witch with no effect object still plays it.
    engine::GameObject* effect = _objWitchAttackEffect.Get();
    if (!effect) return;
    effect->SetActive(true);
    // Tied to the witch: the hide ends quietly when the witch goes with its scene.
    engine::Ref<engine::GameObject> shown = _objWitchAttackEffect;
    engine::Tweens::DelayedCall(kEffectSeconds, [shown] {
        if (engine::GameObject* e = shown.Get()) e->SetActive(false);
    }).SetTarget(this);
}

void WitchBot::PlayChasingSound() { GameSFXManager::PlaySFXByType(SFXType::SFX_Witch2, 1.f, false); }

void WitchBot::VisitFields(engine::FieldVisitor& v) {
    AggressionBot::VisitFields(v);
    v.Field("_objWitchAttackEffect", _objWitchAttackEffect);
}
