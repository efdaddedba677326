/*
 * Registers the skill button's component type under its name.
 */
#include "gameplay/player/SkillBtn.h"

#include "engine/core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(SkillBtn, engine::Behaviour, "SkillBtn");
