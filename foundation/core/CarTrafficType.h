#pragma once
#include "engine/core/Enum.h"

namespace CatUtilities {

// Traffic car models; the numbers are those of the PoolType members of the same name.
ENGINE_ENUM(CarTrafficType, int, Traffic_Car_1 = 20, Traffic_Car_2 = 21, Traffic_Car_3 = 22)

}  // namespace CatUtilities
