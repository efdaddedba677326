#pragma once
#include "engine/core/Transform.h"

namespace engine {
class Collider;
}

// A trigger volume in the town: when the cat passes through it at or above `level`, `position`
// becomes the current checkpoint and is saved (on every entry).
class CheckPoint : public engine::Behaviour {
public:
    int level = 0;
    engine::Ref<engine::Transform> position;

    void OnTriggerEnter(engine::Collider* other) override;
    void VisitFields(engine::FieldVisitor& v) override;
};
