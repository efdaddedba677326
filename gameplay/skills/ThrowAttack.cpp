/*
 * Registers the component and passes its three references to a field visitor, after the base
 * class's fields.
 */
#include "gameplay/skills/ThrowAttack.h"

#include "engine/core/Fields.h"
#include "engine/core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(ThrowAttack, engine::Behaviour, "ThrowAttack");

void ThrowAttack::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("playerSkillData", playerSkillData);
    v.Field("cam", cam);
    v.Field("attackPoint", attackPoint);
}
