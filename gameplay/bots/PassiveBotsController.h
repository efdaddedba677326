#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "gameplay/bots/IState.h"
#include "gameplay/bots/PassiveBot.h"

class MoveZone;

// Owner of the wandering cats: it makes them and steps them every frame, in every game state.
class PassiveBotsController : public engine::Behaviour {
public:
    std::vector<engine::Ref<PassiveBot>> passiveBots;  // in creation order

    // A cat from pool "Cat_Bot" at `spawnPoint` with no rotation, initialised, given the zone
    // and the state, and appended; null when the pool has no cat (logged by the pool).
    PassiveBot* NewBot(IState<PassiveBot>* state, const engine::Vector3& spawnPoint, MoveZone* moveZone);
    void DespawnAllBot();
    void Update() override;

    void VisitFields(engine::FieldVisitor& v) override;
};
