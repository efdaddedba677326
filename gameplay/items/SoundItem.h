#pragma once
#include "engine/core/Enum.h"

// The family of break sounds an item plays when it dies.
ENGINE_ENUM(SoundItem, int, SFX_ObjectsBreak = 0, SFX_WoodBreak = 1, SFX_GlassBreak = 2, SFX_ConcreteBreak = 3,
            SFX_MetalBreak = 4)
