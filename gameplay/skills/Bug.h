#pragma once
#include <vector>

#include "foundation/pools/GameUnit.h"
#include "gameplay/skills/PlayerSkillData.h"

// The bug swarm: it flies straight along `dir` at bugMoveSpeed, facing it, and goes back to its
// pool bugTimeDisable seconds after its set-up. Each bug of `gameObjects` strikes once.
class Bug : public GameUnit {
public:
    engine::Ref<PlayerSkillData> playerSkillData;
    engine::Vector3 dir;
    std::vector<engine::Ref<engine::GameObject>> gameObjects;  // the bugs, each with a BugTrigger

    // `target` normalised (zero when shorter than 1e-5); every bug active again; the timed return.
    void OnInit(const engine::Vector3& target);

    void Update() override;
    void VisitFields(engine::FieldVisitor& v) override;
};
