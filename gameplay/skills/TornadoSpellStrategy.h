#pragma once
#include "gameplay/skills/SpellStrategy.h"

// The Tornado skill: spawns a tornado at the first point, unrotated.
class TornadoSpellStrategy : public SpellStrategy {
public:
    void CastSpell(engine::Transform* spawPosition_1, engine::Transform* spawPosition_2) override;
    float GetCoolDown() override;
};
