/*
 * Switches a hunter to Idle when its collider enters; a collider whose object has no AggressionBot
 * is ignored.
 */
#include "gameplay/bots/BotIdleTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "gameplay/bots/AggressionBot.h"

ENGINE_REGISTER_TYPE(BotIdleTrigger, engine::Behaviour, "BotIdleTrigger");

void BotIdleTrigger::OnTriggerEnter(engine::Collider* other) {
    if (!other) return;
    if (AggressionBot* bot = other->gameObject()->GetComponent<AggressionBot>()) bot->ChangeIdleState();
}
