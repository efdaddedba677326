#pragma once
#include "engine/core/Enum.h"

// The pooled effects.
ENGINE_ENUM(VFXType, int, Grenade = 0)
