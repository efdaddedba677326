#pragma once
#include "gameplay/bots/IState.h"

class AggressionBot;

// Walks to a random point of the move zone; Idle on arrival or after 5 s.
class AggressionBotPatrolState : public IState<AggressionBot> {
public:
    void OnEnter(AggressionBot* bot) override;
    void OnExecute(AggressionBot* bot) override;
    void OnExit(AggressionBot* bot) override;
    std::string_view Name() const override { return "AggressionBotPatrolState"; }
};
