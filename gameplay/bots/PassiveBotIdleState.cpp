/*
 * Makes a cat pause between walks: entering stops it and starts its countdown, and each step
 * advances that countdown until the callback switches to patrol. The countdown belongs to the bot,
 * so this state holds no data.
 */
#include "gameplay/bots/PassiveBotIdleState.h"

#include "engine/core/Random.h"
#include "gameplay/bots/PassiveBot.h"
#include "gameplay/bots/PassiveBotPatrolState.h"

namespace {
constexpr float kMinIdleSeconds = 3.f;
constexpr float kMaxIdleSeconds = 5.f;
}

void PassiveBotIdleState::OnEnter(PassiveBot* bot) {
    bot->OnMoveStop();
    // The length is drawn anew on each entry, so cats that stop together need not leave together.
    bot->Counter().Start([bot] { bot->ChangeState(SharedState<PassiveBotPatrolState>()); },
                         engine::Random::Range(kMinIdleSeconds, kMaxIdleSeconds));
}

void PassiveBotIdleState::OnExecute(PassiveBot* bot) { bot->Counter().Execute(); }

void PassiveBotIdleState::OnExit(PassiveBot*) {}
