#include "gameplay/bots/PassiveBotAttackState.h"

#include "gameplay/bots/PassiveBot.h"
#include "gameplay/bots/PassiveBotIdleState.h"

namespace {
constexpr float kAttackSeconds = 2.f;
}

// The wandering cats' attack makes no sound (PlaySFXAttack does nothing for them).
void PassiveBotAttackState::OnEnter(PassiveBot* bot) {
    bot->OnAttack();
    bot->Counter().Start([bot] { bot->ChangeState(SharedState<PassiveBotIdleState>()); }, kAttackSeconds);
}

void PassiveBotAttackState::OnExecute(PassiveBot* bot) { bot->Counter().Execute(); }

void PassiveBotAttackState::OnExit(PassiveBot*) {}
