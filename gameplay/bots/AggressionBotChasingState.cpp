/*
 * Runs a chase: entry starts the countdown to Patrol, each step aims again at the cat's current
 * position, and coming into range hands over to Attack.
 */
#include "gameplay/bots/AggressionBotChasingState.h"

#include "gameplay/bots/AggressionBot.h"
#include "gameplay/bots/AggressionBotAttackState.h"
#include "gameplay/bots/AggressionBotPatrolState.h"
#include "gameplay/player/Player.h"

void AggressionBotChasingState::OnEnter(AggressionBot* bot) {
    bot->lastTimeFindPlayer = 0.f;
    bot->SetUpChasingState();
    bot->Counter().Start([bot] { bot->ChangeState(SharedState<AggressionBotPatrolState>()); }, bot->Data().chaseTime);
}

void AggressionBotChasingState::OnExecute(AggressionBot* bot) {
    // Without a cat there is nothing to run to; the countdown still ends the chase.
    if (Player* cat = bot->target()) bot->SetDestination(cat->transform()->position(), "run");
    if (bot->IsTargetInRange()) bot->ChangeState(SharedState<AggressionBotAttackState>());
    // Ticked even in the step that changes to Attack; that state leaves the countdown running, so
    // the chase's time limit carries over into it.
    bot->Counter().Execute();
}

void AggressionBotChasingState::OnExit(AggressionBot* bot) {
    bot->lastPlayChasingSound = 0.f;
    // Only the field changes here; BotBase::SetDestination passes the walking speed to the agent
    // on the next walk.
    bot->finalSpeed = bot->Data().moveSpeed;
}
