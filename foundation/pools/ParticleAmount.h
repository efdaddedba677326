/*
 * Plain data for a group of particle copies: a parent, a type, a template and a count, each passed
 * by name to the field visitor.
 */
#pragma once
#include "engine/core/Fields.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "foundation/pools/ParticleType.h"

// An authored particle row of PoolControler; nothing reads it.
struct ParticleAmount {
    engine::Ref<engine::Transform> root;
    // Starts at the value 0, as the enum has no named constants.
    ParticleType particleType{};
    engine::Ref<engine::ParticleSystem> prefab;
    int amount = 0;

    void VisitFields(engine::FieldVisitor& v) {
        v.Field("root", root);
        v.Field("particleType", particleType);
        v.Field("prefab", prefab);
        v.Field("amount", amount);
    }
};
