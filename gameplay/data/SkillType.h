#pragma once
#include "engine/core/Enum.h"

// A skill's number is also its index in SkillData and in the cat's strategies.
ENGINE_ENUM(SkillType, int, Grenade = 0, Black_hole = 1, Laze = 2, Fire = 3, Tornado = 4, Bug = 5)
