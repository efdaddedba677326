#pragma once
#include "gameplay/bots/IState.h"

class PassiveBot;

// Stands still for 3 to 5 s, then Patrol.
class PassiveBotIdleState : public IState<PassiveBot> {
public:
    void OnEnter(PassiveBot* bot) override;
    void OnExecute(PassiveBot* bot) override;
    void OnExit(PassiveBot* bot) override;
    std::string_view Name() const override { return "PassiveBotIdleState"; }
};
