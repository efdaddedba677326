#pragma once
#include "engine/core/Enum.h"

// How an item breaks: its pieces fly apart, or it plays its break effect.
ENGINE_ENUM(DestructionType, int, Explosive = 0, VFX = 1)
