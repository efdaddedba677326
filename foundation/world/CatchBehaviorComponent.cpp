/*
 * Registers a component type that adds nothing to its Behaviour base.
 */
#include "foundation/world/CatchBehaviorComponent.h"

#include "engine/core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(CatchBehaviorComponent, engine::Behaviour, "CatchBehaviorComponent");
