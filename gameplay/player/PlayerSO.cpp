/*
 * Shows the cat's tuning values to the engine's field visitor, after the fields of the base asset.
 */
#include "gameplay/player/PlayerSO.h"

#include "engine/core/Fields.h"
#include "engine/core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(PlayerSO, engine::DataAsset, "PlayerSO");

void PlayerSO::VisitFields(engine::FieldVisitor& v) {
    DataAsset::VisitFields(v);
    // Each string is the name a value is visited under; a new tuning member needs its own line
    // here to be visited.
    v.Field("moveSpeed", moveSpeed);
    v.Field("speedMultiplier", speedMultiplier);
    v.Field("rotationSpeed", rotationSpeed);
    v.Field("_attackReloadDurationTwoFoot", _attackReloadDurationTwoFoot);
    v.Field("_attackReloadDurationFourFoot", _attackReloadDurationFourFoot);
    v.Field("criticalPercentage", criticalPercentage);
    v.Field("criticalRate", criticalRate);
    v.Field("maxJumpHeight", maxJumpHeight);
    v.Field("maxJumpTime", maxJumpTime);
    v.Field("fallMultiplier", fallMultiplier);
}
