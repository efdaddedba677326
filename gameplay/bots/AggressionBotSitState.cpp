/*
 * Sends the bot to its sit point and keeps it seated there until the countdown begun on entry
 * leads to Patrol.
 */
#include "gameplay/bots/AggressionBotSitState.h"

#include "gameplay/bots/AggressionBot.h"
#include "gameplay/bots/AggressionBotPatrolState.h"

void AggressionBotSitState::OnEnter(AggressionBot* bot) {
    bot->lastSitTime = 0.f;
    bot->UpdateSitPosition();
    bot->SetDestination(bot->Destination(), "walk");
    bot->Counter().Start([bot] { bot->ChangeState(SharedState<AggressionBotPatrolState>()); }, bot->Data().sitTime);
}

void AggressionBotSitState::OnExecute(AggressionBot* bot) {
    // Runs on every step after arrival, so the pose and the rotation are applied again each time.
    if (bot->IsDestination()) {
        bot->ChangeAnim("sit");
        bot->UpdateSitRotation();
    }
    bot->Counter().Execute();
}

void AggressionBotSitState::OnExit(AggressionBot*) {}
