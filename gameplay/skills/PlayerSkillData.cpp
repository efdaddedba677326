/*
 * A plain data asset that hands its tuning numbers to the field visitor under their member names,
 * after those of the base class. The skills check their reference to it before reading and
 * otherwise use a fallback of their own, such as 0 for a lifetime.
 */
#include "gameplay/skills/PlayerSkillData.h"

#include "engine/core/Fields.h"
#include "engine/core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(PlayerSkillData, engine::DataAsset, "PlayerSkillData");

void PlayerSkillData::VisitFields(engine::FieldVisitor& v) {
    DataAsset::VisitFields(v);
    v.Field("throwForce", throwForce);
    v.Field("throwUpwardForce", throwUpwardForce);
    v.Field("throwCooldown", throwCooldown);
    v.Field("grenadeDamageMultiplier", grenadeDamageMultiplier);
    v.Field("blackHoleRadius", blackHoleRadius);
    v.Field("blackHoleTimeDisable", blackHoleTimeDisable);
    // With the defaults, 0.1 s within a life of 3 s comes to about 30 pulls.
    v.Field("blackHoleCheckInterval", blackHoleCheckInterval);
    v.Field("tornadoVortexStrength", tornadoVortexStrength);
    v.Field("tornadoSwirlStrength", tornadoSwirlStrength);
    v.Field("tornadoRadius", tornadoRadius);
    v.Field("tornadoTimeDisable", tornadoTimeDisable);
    v.Field("bugCooldown", bugCooldown);
    v.Field("bugMoveSpeed", bugMoveSpeed);
    v.Field("bugTimeDisable", bugTimeDisable);
    v.Field("flameTimeDisable", flameTimeDisable);
    v.Field("flameCoolDown", flameCoolDown);
    // Being an integer, it drops the remainder when it divides an integer: 12 / 5 gives 2.
    v.Field("fractionalDamage", fractionalDamage);
    v.Field("lazeTimeDisable", lazeTimeDisable);
    v.Field("lazeCoolDown", lazeCoolDown);
}
