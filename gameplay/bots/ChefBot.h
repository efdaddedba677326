#pragma once
#include "gameplay/bots/AggressionBot.h"

// The chef: punches when it catches the cat.
class ChefBot : public AggressionBot {
public:
    void PlaySFXAttack() override;
};
