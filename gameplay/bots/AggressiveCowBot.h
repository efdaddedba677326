#pragma once
#include "gameplay/bots/AggressionBot.h"

// The cow: lows when it catches the cat.
class AggressiveCowBot : public AggressionBot {
public:
    void PlaySFXAttack() override;
};
