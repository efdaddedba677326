#pragma once
#include "engine/core/Transform.h"
#include "engine/core/Component.h"

// Authored data for scene wiring: one public value, no behaviour.
class TransformComponent : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> Value;
    void VisitFields(engine::FieldVisitor& v) override;
};
