/*
 * Registers the City component by name with the type registry.
 */
#include "gameplay/traffic/City.h"

#include "engine/core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(City, engine::Behaviour, "City");
