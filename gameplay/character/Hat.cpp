/*
 * Registers the hat model, which adds nothing to GameUnit's own behaviour.
 */
#include "gameplay/character/Hat.h"

#include "engine/core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(Hat, GameUnit, "Hat");
