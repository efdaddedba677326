#pragma once
#include "gameplay/bots/IState.h"

class AggressionBot;

// Catches the cat (the run ends); the chase's countdown keeps running. Leaving it hides the sight for 5 s.
class AggressionBotAttackState : public IState<AggressionBot> {
public:
    void OnEnter(AggressionBot* bot) override;
    void OnExecute(AggressionBot* bot) override;
    void OnExit(AggressionBot* bot) override;
    std::string_view Name() const override { return "AggressionBotAttackState"; }
};
