#pragma once
#include "engine/core/Enum.h"

namespace engine {

// Where content sits inside a rectangle (text alignment, layout child alignment).
ENGINE_ENUM(TextAnchor, int, UpperLeft = 0, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight,
            LowerLeft, LowerCenter, LowerRight)

}  // namespace engine
