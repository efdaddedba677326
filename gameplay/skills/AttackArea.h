#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

// The melee volume: a trigger child of a character, live between Active and Disable. Whatever
// with an IHit enters it takes the cat's damage of its level; one activation hits each thing
// in the volume once.
class AttackArea : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> vfx_Impact;  // played at the volume on every hit

    virtual void Active();
    virtual void Disable();

    void OnTriggerEnter(engine::Collider* other) override;
    void VisitFields(engine::FieldVisitor& v) override;
};
