/*
 * Pairs a template with the number of copies PoolObjects::Start makes of it; zero or less makes
 * none.
 */
#pragma once
#include "engine/core/Fields.h"
#include "foundation/pools/RecycleObject.h"

// One prewarm row of PoolObjects.
struct PrepareObj {
    engine::Ref<RecycleObject> obj;
    int prepareNumber = 0;

    void VisitFields(engine::FieldVisitor& v) {
        v.Field("obj", obj);
        v.Field("prepareNumber", prepareNumber);
    }
};
