#include "gameplay/bots/PassiveBotPatrolState.h"

#include "foundation/core/GameUtilities.h"
#include "gameplay/bots/PassiveBot.h"
#include "gameplay/bots/PassiveBotAttackState.h"
#include "gameplay/bots/PassiveBotIdleState.h"

namespace {
constexpr float kPatrolSeconds = 5.f;
}

void PassiveBotPatrolState::OnEnter(PassiveBot* bot) {
    bot->UpdateDestination(0);  // the level is not used by any bot
    bot->SetDestination(bot->Destination(), "run");
    bot->Counter().Start([bot] { bot->ChangeState(SharedState<PassiveBotIdleState>()); }, kPatrolSeconds);
}

// On arrival the next state's fresh countdown is ticked once in the same step.
void PassiveBotPatrolState::OnExecute(PassiveBot* bot) {
    if (bot->IsDestination()) {
        if (CatUtilities::GameUtilities::Chance(50, 100))
            bot->ChangeState(SharedState<PassiveBotIdleState>());
        else
            bot->ChangeState(SharedState<PassiveBotAttackState>());
    }
    bot->Counter().Execute();
}

void PassiveBotPatrolState::OnExit(PassiveBot*) {}
