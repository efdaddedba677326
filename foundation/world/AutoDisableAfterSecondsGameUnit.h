#pragma once
#include "engine/core/Component.h"
#include "foundation/pools/GameUnit.h"

// Hands `targetObject` back to its pool (through its OnDespawn) `disableAfterSeconds` of scaled
// time after each enable; disabling cancels, enabling restarts the full wait.
class AutoDisableAfterSecondsGameUnit : public engine::Behaviour {
public:
    float disableAfterSeconds = 5.f;
    engine::Ref<GameUnit> targetObject;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void VisitFields(engine::FieldVisitor& v) override;

private:
    double since_ = 0.0;
    bool waiting_ = false;
};
