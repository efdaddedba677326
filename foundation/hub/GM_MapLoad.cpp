/*
 * Registers the marker component with the type registry, so it needs no further code.
 */
#include "foundation/hub/GM_MapLoad.h"

#include "engine/core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(GM_MapLoad, engine::Behaviour, "GM_MapLoad");
