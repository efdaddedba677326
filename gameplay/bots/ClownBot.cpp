/*
 * Registers the clown, which adds nothing to the hunter's behaviour.
 */
#include "gameplay/bots/ClownBot.h"

#include "engine/core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(ClownBot, AggressionBot, "ClownBot");

