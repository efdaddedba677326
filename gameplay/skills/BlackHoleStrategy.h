#pragma once
#include "gameplay/skills/SpellStrategy.h"

// The BlackHole skill: spawns a black hole at the first point, unrotated.
class BlackHoleStrategy : public SpellStrategy {
public:
    void CastSpell(engine::Transform* spawPosition_1, engine::Transform* spawPosition_2) override;
    float GetCoolDown() override;
};
