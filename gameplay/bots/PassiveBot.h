#pragma once
#include "gameplay/bots/BotBase.h"

// A harmless town cat: it wanders, pauses and plays attacks that hurt nothing.
class PassiveBot : public BotBase<PassiveBot> {
public:
    void DoSpecial() override {}
    void UseSkill() override {}
    void DoNothing() override {}
};
