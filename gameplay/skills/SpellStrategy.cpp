/*
 * Registers the base type of the skill casts and visits the skill data they share, after the base
 * asset's fields.
 */
#include "gameplay/skills/SpellStrategy.h"

#include "engine/core/Fields.h"
#include "engine/core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(SpellStrategy, engine::DataAsset, "SpellStrategy");

void SpellStrategy::VisitFields(engine::FieldVisitor& v) {
    DataAsset::VisitFields(v);
    v.Field("playerSkillData", playerSkillData);
}
