#pragma once
#include "engine/async/Routine.h"
#include "engine/physics/BoxCollider.h"
#include "foundation/pools/GameUnit.h"
#include "gameplay/skills/PlayerSkillData.h"

// The flame: a box trigger before the cat's mouth for flameTimeDisable seconds. While canHit its
// collider flickers off and on every 0.05 s, so what stays inside is struck again every 0.1 s,
// each strike dealing the cat's damage divided by fractionalDamage in whole numbers.
class ThrowFlame : public GameUnit {
public:
    static constexpr float kFlickerSeconds = 0.05f;

    engine::Ref<PlayerSkillData> playerSkillData;
    bool canHit = false;
    engine::Ref<engine::BoxCollider> boxCollider;

    void OnInit(bool canHit);
    // d / divisor truncated towards zero; 0 for a divisor of 0.
    static int FlameDamage(int damage, int divisor);

    void OnTriggerEnter(engine::Collider* other) override;
    void VisitFields(engine::FieldVisitor& v) override;

private:
    engine::Routine Flicker();
};
