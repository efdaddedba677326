/*
 * Registers a type that scenes can attach although it carries no data.
 */
#include "foundation/world/MarkerComponent.h"

#include "engine/core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(MarkerComponent, engine::Behaviour, "MarkerComponent");
