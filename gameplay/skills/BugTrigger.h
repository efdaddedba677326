#pragma once
#include "engine/core/GameObject.h"

// One bug of a swarm: whatever it touches first, an item or a wall, it bursts on (a very slight
// shake, SFX_BugAttack1 and vfx_Bug), hitting it when it has an IHit, and then it is gone.
class BugTrigger : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> vfx_Bug;

    virtual void Active();
    virtual void Disable();

    void OnTriggerEnter(engine::Collider* other) override;
    void VisitFields(engine::FieldVisitor& v) override;
};
