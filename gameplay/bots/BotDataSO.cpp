/*
 * Registers the bots' tuning asset and exposes its values to field visitors.
 */
#include "gameplay/bots/BotDataSO.h"

#include "engine/core/Fields.h"
#include "engine/core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(BotDataSO, engine::DataAsset, "BotDataSO");

// Visits the base asset's fields first, then each value under its member's own name.
void BotDataSO::VisitFields(engine::FieldVisitor& v) {
    engine::DataAsset::VisitFields(v);
    v.Field("moveSpeed", moveSpeed);
    v.Field("speedMultiplier", speedMultiplier);
    v.Field("rangeAttack", rangeAttack);
    v.Field("walkTime", walkTime);
    v.Field("sitTime", sitTime);
    v.Field("chaseTime", chaseTime);
    v.Field("findPlayerAfterTime", findPlayerAfterTime);
}
