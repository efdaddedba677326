/*
 * A hunter's pause between walks; the state holds no data, so its countdown lives in the bot.
 */
#pragma once
#include "gameplay/bots/IState.h"

class AggressionBot;

// Stands still for 2 to 4 s, then Patrol.
class AggressionBotIdleState : public IState<AggressionBot> {
public:
    void OnEnter(AggressionBot* bot) override;
    void OnExecute(AggressionBot* bot) override;
    void OnExit(AggressionBot* bot) override;
    std::string_view Name() const override { return "AggressionBotIdleState"; }
};
