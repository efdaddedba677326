#pragma once
#include <vector>

#include "engine/physics/Rigidbody.h"
#include "foundation/pools/GameUnit.h"
#include "gameplay/skills/PlayerSkillData.h"

class ExplosionForce;
class Item;

// The tornado: in the physics steps of even frames it pulls the pieces of the items of
// sufficient level within tornadoRadius on `layerMask` towards its axis, kicks them up or down
// at random, sets their swirl and spins them. Items above the cat's level are ignored. The
// items of its first scan are remembered and die, without their own explosion, when it ends
// tornadoTimeDisable seconds after its set-up. Its own velocity is `direction` every step.
class Tornado : public GameUnit {
public:
    engine::Ref<PlayerSkillData> playerSkillData;
    engine::Ref<engine::Rigidbody> rb;
    engine::Ref<ExplosionForce> explosionForce;
    engine::Vector3 direction;         // nothing changes it: the tornado stays where it was cast
    float changeDirectionTimer = 0.f;  // never used
    int layerMask = 0;
    std::vector<engine::Ref<Item>> disableItem;
    bool firstTimeAddObject = true;

    void OnInit();
    void DisableObject();
    void AddForceToRigid(engine::Rigidbody* targetRb, const engine::Vector3& forceDirection, float distance,
                         const engine::Vector3& tangentDirection, float distanceY);

    void FixedUpdate() override;
    void VisitFields(engine::FieldVisitor& v) override;
};
