/*
 * Registers the marker type so that it is known by name.
 */
#include "gameplay/zones/ControlBot.h"

#include "engine/core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(ControlBot, engine::Behaviour, "ControlBot");
