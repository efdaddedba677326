#pragma once
#include "engine/core/Enum.h"

namespace engine {

// The time shapes of a camera impulse; each starts and ends at rest.
ENGINE_ENUM(ImpulseShape, int, Recoil = 0, Bump = 1, Explosion = 2, Rumble = 3)

}  // namespace engine
