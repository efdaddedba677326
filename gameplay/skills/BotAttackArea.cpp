/*
 * Registers the type under its own name; its behaviour is inherited from AttackArea.
 */
#include "gameplay/skills/BotAttackArea.h"

#include "engine/core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(BotAttackArea, AttackArea, "BotAttackArea");
