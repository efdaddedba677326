/*
 * Spawns cats from the pool, ticks them each frame and despawns them together. The passiveBots
 * list ties these steps: NewBot appends to it, Update walks it and DespawnAllBot empties it.
 */
#include "gameplay/bots/PassiveBotsController.h"

#include "engine/core/Fields.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Quaternion.h"
#include "foundation/pools/SimplePool.h"
#include "gameplay/bots/CatBot.h"

ENGINE_REGISTER_TYPE(PassiveBotsController, engine::Behaviour, "PassiveBotsController");

PassiveBot* PassiveBotsController::NewBot(IState<PassiveBot>* state, const engine::Vector3& spawnPoint,
                                          MoveZone* moveZone) {
    CatBot* bot = SimplePool::Spawn<CatBot>(PoolType::Cat_Bot, spawnPoint, engine::Quaternion::identity());
    if (!bot) return nullptr;
    bot->OnInit();
    // The zone must be set before the state, because entering patrol picks a destination at once.
    bot->SetMoveZone(moveZone);
    bot->ChangeState(state);
    passiveBots.emplace_back(bot);
    return bot;
}

void PassiveBotsController::DespawnAllBot() {
    for (auto& bot : passiveBots)
        if (PassiveBot* b = bot.Get()) b->OnDespawn();
    passiveBots.clear();
}

// A cat's step may despawn cats, so the list is walked by index over its size at the start.
void PassiveBotsController::Update() {
    const size_t n = passiveBots.size();
    // The second bound covers a list cleared during a tick; cats added during the walk wait for
    // the next frame.
    for (size_t i = 0; i < n && i < passiveBots.size(); ++i)
        if (PassiveBot* b = passiveBots[i].Get()) b->Tick();
}

void PassiveBotsController::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("passiveBots", passiveBots);
}
