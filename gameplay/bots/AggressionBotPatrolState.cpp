#include "gameplay/bots/AggressionBotPatrolState.h"

#include "gameplay/bots/AggressionBot.h"
#include "gameplay/bots/AggressionBotIdleState.h"

namespace {
constexpr float kPatrolSeconds = 5.f;
}

void AggressionBotPatrolState::OnEnter(AggressionBot* bot) {
    bot->UpdateDestination(0);  // the level is not used by any bot
    bot->SetDestination(bot->Destination(), "walk");
    bot->Counter().Start([bot] { bot->ChangeState(SharedState<AggressionBotIdleState>()); }, kPatrolSeconds);
}

// On arrival the fresh Idle countdown is ticked once in the same step.
void AggressionBotPatrolState::OnExecute(AggressionBot* bot) {
    if (bot->IsDestination()) bot->ChangeState(SharedState<AggressionBotIdleState>());
    bot->Counter().Execute();
}

void AggressionBotPatrolState::OnExit(AggressionBot*) {}
