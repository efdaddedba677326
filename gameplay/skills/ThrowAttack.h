#pragma once
#include "engine/core/GameObject.h"
#include "gameplay/skills/PlayerSkillData.h"

// An unused throw: Throw does nothing and nothing calls it.
class ThrowAttack : public engine::Behaviour {
public:
    engine::Ref<PlayerSkillData> playerSkillData;
    engine::Ref<engine::Transform> cam;
    engine::Ref<engine::Transform> attackPoint;

    void Throw() {}
    void VisitFields(engine::FieldVisitor& v) override;
};
