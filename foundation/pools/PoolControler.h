#pragma once
#include <vector>

#include "engine/core/GameObject.h"
#include "foundation/pools/ParticleAmount.h"
#include "foundation/pools/PoolAmount.h"

// Preloads the authored world pools when the town scene creates it.
class PoolControler : public engine::Behaviour {
public:
    std::vector<PoolAmount> Pool;
    std::vector<ParticleAmount> Particle;

    void Awake() override;
    void VisitFields(engine::FieldVisitor& v) override;
};
