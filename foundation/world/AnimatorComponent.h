#pragma once

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"

// Authored data for scene wiring: one public value, no behaviour.
class AnimatorComponent : public engine::Behaviour {
public:
    engine::Ref<engine::Animator> Value;
    void VisitFields(engine::FieldVisitor& v) override;
};
