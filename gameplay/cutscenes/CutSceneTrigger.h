#pragma once
#include "engine/core/Component.h"

namespace engine {
class Collider;
}

class ControlBotByZone;

// A volume that asks its zone spawner for its cut scene when anything enters it at a stored
// level of at least `level`; the spawner plays it once.
class CutSceneTrigger : public engine::Behaviour {
public:
    int level = 0;
    engine::Ref<ControlBotByZone> controlBotByZone;

    void OnTriggerEnter(engine::Collider* other) override;
    void VisitFields(engine::FieldVisitor& v) override;
};
