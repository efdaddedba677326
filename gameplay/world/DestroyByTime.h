#pragma once
#include "engine/core/Component.h"

// Destroys its object TimeToDestroy seconds (scaled time) after its scene starts.
class DestroyByTime : public engine::Behaviour {
public:
    float TimeToDestroy = 5.f;

    void Start() override;
    void DestroyEffect();
    void VisitFields(engine::FieldVisitor& v) override;
};
