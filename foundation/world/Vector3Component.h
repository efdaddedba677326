#pragma once
#include "engine/math/Vector3.h"
#include "engine/core/Component.h"

// Authored data for scene wiring: one public value, no behaviour.
class Vector3Component : public engine::Behaviour {
public:
    engine::Vector3 Value;
    void VisitFields(engine::FieldVisitor& v) override;
};
