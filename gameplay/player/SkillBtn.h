#pragma once
#include "engine/core/Component.h"

// The skill button's component; both operations are kept without effect.
class SkillBtn : public engine::Behaviour {
public:
    void ActiveSkillBtn() {}
    void DisableSkillBtn() {}
};
