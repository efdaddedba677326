#pragma once

#include "engine/core/Component.h"

// Authored data for scene wiring: one public value, no behaviour.
class FloatComponent : public engine::Behaviour {
public:
    float Value = 0.f;
    void VisitFields(engine::FieldVisitor& v) override;
};
