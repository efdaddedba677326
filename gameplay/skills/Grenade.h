#pragma once
#include "engine/physics/Rigidbody.h"
#include "foundation/pools/GameUnit.h"
#include "gameplay/skills/PlayerSkillData.h"

// The thrown grenade: it explodes on the first thing of sufficient level it touches, or 3 s
// after its throw. Its pending timed explosion is cancelled when it explodes and when it is set
// up again, so a reused grenade never explodes early and never carries two timers.
class Grenade : public GameUnit {
public:
    static constexpr float kFuseSeconds = 3.f;

    engine::Ref<PlayerSkillData> playerSkillData;
    engine::Ref<engine::Rigidbody> rb;
    engine::Ref<engine::GameObject> vfx_Grenade;  // the explosion effect

    // Still, and armed to explode after 3 s.
    void OnInit();
    // The throw, as an impulse.
    void Throw(const engine::Vector3& force);
    // Only while active: a very slight shake, its sound and effect, then back to its pool.
    void OnDespawn() override;

    void OnTriggerEnter(engine::Collider* other) override;
    void VisitFields(engine::FieldVisitor& v) override;
};
