/*
 * Registers the empty Level behaviour with the engine by name.
 */
#include "gameplay/level/Level.h"

#include "engine/core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(Level, engine::Behaviour, "Level");
