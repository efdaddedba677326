#pragma once
#include "gameplay/bots/IState.h"

class AggressionBot;

// Walks to the move zone's sit point and sits there; the sit time counts from the entry, walking included, then Patrol.
class AggressionBotSitState : public IState<AggressionBot> {
public:
    void OnEnter(AggressionBot* bot) override;
    void OnExecute(AggressionBot* bot) override;
    void OnExit(AggressionBot* bot) override;
    std::string_view Name() const override { return "AggressionBotSitState"; }
};
