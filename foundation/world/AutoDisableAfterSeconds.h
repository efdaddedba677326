#pragma once
#include "engine/core/Component.h"

// Hides its own object `disableAfterSeconds` of scaled time after each enable; disabling
// cancels the pending hide, and enabling again restarts the full wait.
class AutoDisableAfterSeconds : public engine::Behaviour {
public:
    float disableAfterSeconds = 5.f;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void VisitFields(engine::FieldVisitor& v) override;

private:
    double since_ = 0.0;
    bool waiting_ = false;
};
