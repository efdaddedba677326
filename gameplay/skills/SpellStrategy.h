#pragma once
#include "engine/content/Resources.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "gameplay/skills/PlayerSkillData.h"

// One skill's cast, a data asset chosen by the skill's number.
class SpellStrategy : public engine::DataAsset {
public:
    engine::Ref<PlayerSkillData> playerSkillData;

    // Casts from the two launch points the cat hands over (either may be null).
    virtual void CastSpell(engine::Transform* spawPosition_1, engine::Transform* spawPosition_2) = 0;
    // Seconds of the cat's cast timer.
    virtual float GetCoolDown() = 0;
    virtual void OnInit() {}
    virtual void SetRotation(engine::Quaternion rotation) {}

    void VisitFields(engine::FieldVisitor& v) override;
};
