#pragma once
#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"

// Turns its object endlessly about rotationAxis (local axes) at rotationSpeed degrees per second.
class AutoRotate : public engine::Behaviour {
public:
    float rotationSpeed = 80.f;
    engine::Vector3 rotationAxis{0.f, 0.f, 1.f};
    engine::Tween rotateTween;

    void OnEnable() override;
    void OnDisable() override;
    void VisitFields(engine::FieldVisitor& v) override;
};
