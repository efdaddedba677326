#pragma once
#include "gameplay/bots/IState.h"

class AggressionBot;

// Runs to the cat at the chase speed; Attack in range, Patrol after the chase time.
class AggressionBotChasingState : public IState<AggressionBot> {
public:
    void OnEnter(AggressionBot* bot) override;
    void OnExecute(AggressionBot* bot) override;
    void OnExit(AggressionBot* bot) override;
    std::string_view Name() const override { return "AggressionBotChasingState"; }
};
