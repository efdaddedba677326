#pragma once
#include "engine/core/Enum.h"

namespace CatUtilities {

// Cat skins; the numbers are those of the PoolType members of the same name, and the member
// names are the keys of each skin's shop state.
ENGINE_ENUM(CatSkinType, int, Skin_Default = 40, Skin_1 = 41, Skin_2 = 42, Skin_3 = 43, Skin_4 = 44, Skin_5 = 45,
            Skin_6 = 46, Skin_7 = 47, Skin_8 = 48, Skin_9 = 49, Skin_10 = 50, Skin_11 = 51, Skin_12 = 52, Skin_13 = 53,
            Skin_14 = 54, Skin_15 = 55)

}  // namespace CatUtilities
