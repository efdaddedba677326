#pragma once
#include <vector>
#include "engine/core/GameObject.h"
#include "engine/core/Component.h"

// Authored data for scene wiring: one public value, no behaviour.
class GameObjectListComponent : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> Value;
    void VisitFields(engine::FieldVisitor& v) override;
};
