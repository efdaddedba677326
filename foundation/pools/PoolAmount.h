#pragma once
#include "engine/core/Fields.h"
#include "engine/core/Transform.h"
#include "foundation/pools/GameUnit.h"

// One preload row of PoolControler.
struct PoolAmount {
    engine::Ref<engine::Transform> root;  // the pool's parent
    engine::Ref<GameUnit> prefab;
    int amount = 0;  // objects to make in advance
    bool collect = false;  // track active objects

    PoolAmount() = default;
    PoolAmount(engine::Transform* root_, GameUnit* prefab_, int amount_, bool collect_)
        : root(root_), prefab(prefab_), amount(amount_), collect(collect_) {}

    void VisitFields(engine::FieldVisitor& v) {
        v.Field("root", root);
        v.Field("prefab", prefab);
        v.Field("amount", amount);
        v.Field("collect", collect);
    }
};
