#pragma once

#include "engine/core/Component.h"

// Authored data for scene wiring: one public value, no behaviour.
class BoolComponent : public engine::Behaviour {
public:
    bool Value = false;
    void VisitFields(engine::FieldVisitor& v) override;
};
