/*
 * Fills the world pools at Awake, with one SimplePool::Preload call per authored row; rows that
 * share a poolType share the first row's pool, root and collect flag.
 */
#include "foundation/pools/PoolControler.h"

#include "engine/core/TypeRegistry.h"
#include "foundation/pools/SimplePool.h"

ENGINE_REGISTER_TYPE(PoolControler, engine::Behaviour, "PoolControler");

void PoolControler::Awake() {
    for (const PoolAmount& row : Pool) SimplePool::Preload(row.prefab.Get(), row.amount, row.root.Get(), row.collect);
}

void PoolControler::VisitFields(engine::FieldVisitor& v) {
    engine::Behaviour::VisitFields(v);
    v.Field("Pool", Pool);
    v.Field("Particle", Particle);
}
