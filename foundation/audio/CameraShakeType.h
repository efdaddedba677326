#pragma once
#include "engine/core/Enum.h"

// Strengths of a camera shake or a haptic impact.
ENGINE_ENUM(CameraShakeType, int, slight = 0, moderate = 1, heavy = 2, veryslight = 3)
