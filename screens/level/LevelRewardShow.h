#pragma once
#include <vector>

#include "engine/async/Task.h"
#include "engine/core/Component.h"

// The reward choice of the level flow: opened at the authored reward levels and waited for,
// together with the skin congratulation it may open.
class LevelRewardShow : public engine::Behaviour {
public:
    std::vector<int> rewardLevels;

    // At a reward level opens ChooseYourRewardPopup. While the reward choice is open (opened
    // now or already), waits for it to close, then for SkinCongratulationPopup when that is
    // open; otherwise completes at once.
    engine::Task<void> CheckShowPopup(int level);

    void VisitFields(engine::FieldVisitor& v) override;
};
