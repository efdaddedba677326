#pragma once
#include "gameplay/bots/IState.h"

class PassiveBot;

// Runs to a random point of the move zone; on arrival Idle or Attack by an even draw, Idle after 5 s.
class PassiveBotPatrolState : public IState<PassiveBot> {
public:
    void OnEnter(PassiveBot* bot) override;
    void OnExecute(PassiveBot* bot) override;
    void OnExit(PassiveBot* bot) override;
    std::string_view Name() const override { return "PassiveBotPatrolState"; }
};
