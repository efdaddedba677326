/*
 * Stops the bot on entry, then ticks the bot's countdown once per step until it leads back to
 * Patrol.
 */
#include "gameplay/bots/AggressionBotIdleState.h"

#include "engine/core/Random.h"
#include "gameplay/bots/AggressionBot.h"
#include "gameplay/bots/AggressionBotPatrolState.h"

namespace {
constexpr float kMinIdleSeconds = 2.f;
constexpr float kMaxIdleSeconds = 4.f;
}

void AggressionBotIdleState::OnEnter(AggressionBot* bot) {
    // BotBase's OnMoveStop switches the agent off; the SetDestination made on entering Patrol
    // switches it on again.
    bot->OnMoveStop();
    bot->Counter().Start([bot] { bot->ChangeState(SharedState<AggressionBotPatrolState>()); },
                         engine::Random::Range(kMinIdleSeconds, kMaxIdleSeconds));
}

void AggressionBotIdleState::OnExecute(AggressionBot* bot) { bot->Counter().Execute(); }

void AggressionBotIdleState::OnExit(AggressionBot*) {}
