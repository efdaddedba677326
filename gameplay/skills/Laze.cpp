/*
 * Starts the beam it refers to, if there is one, and schedules its own OnDespawn, with a delay of
 * 0 when playerSkillData is missing.
 */
#include "gameplay/skills/Laze.h"

#include "engine/core/Fields.h"
#include "engine/core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(Laze, GameUnit, "Laze");

void Laze::OnInit(bool canHit) {
    if (Hovl_Laser* beam = hovl_Laser.Get()) beam->OnInit(canHit);
    Invoke("OnDespawn", playerSkillData ? playerSkillData->lazeTimeDisable : 0.f);
}

void Laze::VisitFields(engine::FieldVisitor& v) {
    GameUnit::VisitFields(v);
    v.Field("playerSkillData", playerSkillData);
    v.Field("hovl_Laser", hovl_Laser);
}
