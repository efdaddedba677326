#pragma once
#include "gameplay/skills/AttackArea.h"

// The melee volume of the cat bots; the same as the cat's.
class BotAttackArea : public AttackArea {};
