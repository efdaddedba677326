#include "gameplay/bots/AggressionBotAttackState.h"

#include "gameplay/bots/AggressionBot.h"

void AggressionBotAttackState::OnEnter(AggressionBot* bot) { bot->OnAttack(); }

// The chase's countdown is not restarted: when it ends first, it sends the bot to Patrol.
void AggressionBotAttackState::OnExecute(AggressionBot* bot) { bot->Counter().Execute(); }

void AggressionBotAttackState::OnExit(AggressionBot* bot) { bot->DisableBotSign().Forget(); }
