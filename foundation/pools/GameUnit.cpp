/*
 * Gives pooled world objects a cached transform and a way back to SimplePool.
 */
#include "foundation/pools/GameUnit.h"

#include "engine/core/Fields.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/pools/SimplePool.h"

ENGINE_REGISTER_TYPE(GameUnit, engine::Behaviour, "GameUnit");
ENGINE_REGISTER_METHOD(GameUnit, OnDespawn);

engine::Transform* GameUnit::TF() {
    if (!tf) tf = transform();
    return tf;
}

void GameUnit::OnDespawn() {
    // A unit already inactive in itself is left alone, so a repeated call does not hand it over
    // again.
    if (gameObject()->activeSelf()) SimplePool::Despawn(this);
}

void GameUnit::VisitFields(engine::FieldVisitor& v) {
    engine::Behaviour::VisitFields(v);
    v.Field("poolType", poolType);
}
