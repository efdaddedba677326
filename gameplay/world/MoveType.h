#pragma once
#include "engine/core/Enum.h"

// How a path follower closes in on its next point.
ENGINE_ENUM(MoveType, int, MoveTowards = 0, Lerp = 1, SLerp = 2)
