#pragma once
#include "engine/physics/Physics.h"
#include "gameplay/skills/SpellStrategy.h"

// The grenade skill: a grenade at the throw point with the cat's rotation, thrown along the
// aim (a ray of 500 units from the cat along its forward on `aimLayerMask`: towards what it
// meets, else straight ahead) plus the cat's up.
class GrenadeSpellStrategy : public SpellStrategy {
public:
    static constexpr float kAimDistance = 500.f;
    int aimLayerMask = engine::Physics::DefaultRaycastLayers;  // what the aiming ray meets

    void CastSpell(engine::Transform* spawPosition_1, engine::Transform* spawPosition_2) override;
    float GetCoolDown() override;
    void VisitFields(engine::FieldVisitor& v) override;
};
