#pragma once
#include "gameplay/skills/SpellStrategy.h"

// The ThrowFlame skill: spawns a damaging flame under the first point (the mouth).
class ThrowFlameSpellStrategy : public SpellStrategy {
public:
    void CastSpell(engine::Transform* spawPosition_1, engine::Transform* spawPosition_2) override;
    float GetCoolDown() override;
};
