#pragma once
#include "gameplay/bots/IState.h"

class PassiveBot;

// Plays the attack (silent) for 2 s, then Idle.
class PassiveBotAttackState : public IState<PassiveBot> {
public:
    void OnEnter(PassiveBot* bot) override;
    void OnExecute(PassiveBot* bot) override;
    void OnExit(PassiveBot* bot) override;
    std::string_view Name() const override { return "PassiveBotAttackState"; }
};
