#pragma once
#include "gameplay/skills/SpellStrategy.h"

// The Bug skill: spawns a bug swarm at the first point, unrotated, flying horizontally away from the second point.
class BugSpellStrategy : public SpellStrategy {
public:
    void OnInit() override {}
    void CastSpell(engine::Transform* spawPosition_1, engine::Transform* spawPosition_2) override;
    float GetCoolDown() override;
};
