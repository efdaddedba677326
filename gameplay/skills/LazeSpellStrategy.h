#pragma once
#include "gameplay/skills/SpellStrategy.h"

// The Laze skill: spawns a damaging beam under each of the two points (the eyes).
class LazeSpellStrategy : public SpellStrategy {
public:
    void CastSpell(engine::Transform* spawPosition_1, engine::Transform* spawPosition_2) override;
    float GetCoolDown() override;
};
