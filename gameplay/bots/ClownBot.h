#pragma once
#include "gameplay/bots/AggressionBot.h"

// The clown: a hunter without sounds.
class ClownBot : public AggressionBot {
public:

};
