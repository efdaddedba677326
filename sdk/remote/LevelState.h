#pragma once
#include "engine/core/Enum.h"

namespace QUAV {

// The outcome of a level end; its member name is the level-end status text.
ENGINE_ENUM(LevelState, int, win = 0, lose = 1, skip = 2)

}  // namespace QUAV
