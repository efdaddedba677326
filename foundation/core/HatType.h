#pragma once
#include "engine/core/Enum.h"

namespace CatUtilities {

// Hats; the numbers are those of the PoolType members of the same name (16 to 22 belong to
// the traffic cars), and the member names are the keys of each hat's shop state.
ENGINE_ENUM(HatType, int, HAT_None = 0, HAT_1 = 14, HAT_2 = 15, HAT_3 = 23, HAT_4 = 24, HAT_5 = 25, HAT_6 = 26,
            HAT_7 = 27, HAT_8 = 28, HAT_9 = 29, HAT_10 = 30, HAT_11 = 31, HAT_12 = 32, HAT_13 = 33, HAT_14 = 34,
            HAT_15 = 35, HAT_16 = 36, HAT_17 = 37, HAT_18 = 38)

}  // namespace CatUtilities
