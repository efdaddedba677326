#pragma once

#include "engine/core/Component.h"

// Authored data for scene wiring: one public value, no behaviour.
class IntComponent : public engine::Behaviour {
public:
    int Value = 0;
    void VisitFields(engine::FieldVisitor& v) override;
};
