#pragma once
#include "foundation/pools/GameUnit.h"
#include "gameplay/skills/Hovl_Laser.h"
#include "gameplay/skills/PlayerSkillData.h"

// One eye's beam of the beam skill: lives lazeTimeDisable seconds from its set-up.
class Laze : public GameUnit {
public:
    engine::Ref<PlayerSkillData> playerSkillData;
    engine::Ref<Hovl_Laser> hovl_Laser;

    void OnInit(bool canHit);
    void VisitFields(engine::FieldVisitor& v) override;
};
