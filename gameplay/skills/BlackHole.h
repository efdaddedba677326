#pragma once
#include <vector>

#include "engine/async/Routine.h"
#include "engine/physics/Rigidbody.h"
#include "foundation/pools/GameUnit.h"
#include "gameplay/skills/PlayerSkillData.h"

class ExplosionForce;
class Item;

// The black hole: every blackHoleCheckInterval seconds it pulls the pieces of the items within
// blackHoleRadius on `layerMask` towards itself (items above the cat's level are left alone) and
// swallows the pieces that touch it. The items of its first scan are remembered; at its end,
// blackHoleTimeDisable seconds after its set-up, it blasts and the remembered items of
// sufficient level die without their own explosion.
class BlackHole : public GameUnit {
public:
    engine::Ref<PlayerSkillData> playerSkillData;
    int layerMask = 0;
    engine::Ref<ExplosionForce> explosionForce;
    std::vector<engine::Ref<Item>> disableItem;
    bool firstTimeAddObject = true;

    void OnInit();
    void DisableObject();
    // The pull: direction x (1500 / distance / 3) as a continuous force.
    static void addForceToRigid(engine::Rigidbody* rb, const engine::Vector3& direction, float distance);

    // Swallows an item's piece; anything else, and the cat above all, is left alone.
    void OnCollisionEnter(const engine::Collision& collision) override;
    void VisitFields(engine::FieldVisitor& v) override;

private:
    engine::Routine PullLoop();
    void Pull();

    engine::RoutineHandle blackHoleRoutine;
};
