#pragma once
#include "gameplay/bots/AggressionBot.h"
#include "gameplay/bots/ILevelControlled.h"

// A hunter that its spawner removes at the level levelEnd.
class AggressionBotByLevel : public AggressionBot, public ILevelControlled {
public:
    int levelEnd = 0;

    void SetLevelEnd(int level) override { levelEnd = level; }
    int GetLevelEnd() override { return levelEnd; }

    void VisitFields(engine::FieldVisitor& v) override;
};
