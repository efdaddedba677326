#pragma once
#include "engine/core/Enum.h"

// The column of the item table an item reads its health and experience from.
ENGINE_ENUM(ItemTier, int, Type_1 = 0, Type_2 = 1, Type_3 = 2)
