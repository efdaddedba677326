#pragma once
#include "engine/core/Input.h"

namespace engine {

// The engine key for an SDL key symbol; KeyCode::None for keys the game does not use.
KeyCode KeyFromSdl(int sdlKey);

}  // namespace engine
