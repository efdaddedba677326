#pragma once
#include "engine/core/Enum.h"

// Background music: the town and the Halloween world.
ENGINE_ENUM(MusicType, int, BG = 0, Halloween = 1)
