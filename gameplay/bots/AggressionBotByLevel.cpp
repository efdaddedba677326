/*
 * Registers the level-limited hunter by name and adds levelEnd to the fields its base class
 * visits.
 */
#include "gameplay/bots/AggressionBotByLevel.h"

#include "engine/core/Fields.h"
#include "engine/core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(AggressionBotByLevel, AggressionBot, "AggressionBotByLevel");

void AggressionBotByLevel::VisitFields(engine::FieldVisitor& v) {
    AggressionBot::VisitFields(v);
    v.Field("levelEnd", levelEnd);
}
