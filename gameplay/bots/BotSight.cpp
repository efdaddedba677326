/*
 * Hands the hunter a target position when a collider tagged Player enters the sight volume during
 * play.
 */
#include "gameplay/bots/BotSight.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "foundation/state/GameManager.h"
#include "gameplay/bots/AggressionBot.h"

ENGINE_REGISTER_TYPE(BotSight, engine::Behaviour, "BotSight");

void BotSight::OnTriggerEnter(engine::Collider* other) {
    GameManager* gm = GameManager::TryGetInstance();
    // An entry outside GamePlay is dropped and not remembered.
    if (!gm || !gm->IsState(GameState::GamePlay)) return;
    if (!other || !other->CompareTag("Player")) return;
    // The target is a position taken at this moment, not a link to the cat.
    if (AggressionBot* b = bot.Get()) b->SetTarget(other->transform()->position());
}

void BotSight::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("bot", bot);
}
