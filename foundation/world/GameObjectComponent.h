#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Component.h"

// Authored data for scene wiring: one public value, no behaviour.
class GameObjectComponent : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> Value;
    void VisitFields(engine::FieldVisitor& v) override;
};
