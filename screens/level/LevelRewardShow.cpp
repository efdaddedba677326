/*
 * Opens the reward choice for a listed level and suspends the caller's flow until the player is
 * through with it, using UIManager to open, test and wait.
 */
#include "screens/level/LevelRewardShow.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/ui/UIManager.h"
#include "screens/rewards/ChooseYourRewardPopup.h"
#include "screens/rewards/SkinCongratulationPopup.h"

ENGINE_REGISTER_TYPE(LevelRewardShow, engine::Behaviour, "LevelRewardShow");

engine::Task<void> LevelRewardShow::CheckShowPopup(int level) {
    UIManager* ui = UIManager::Instant();
    if (std::find(rewardLevels.begin(), rewardLevels.end(), level) != rewardLevels.end())
        ui->OpenUI_Immediately<ChooseYourRewardPopup>();
    if (!ui->IsOpened<ChooseYourRewardPopup>()) co_return;
    co_await ui->WaitForScreenToClose<ChooseYourRewardPopup>();
    // Asked after the first wait, because the choice may open this popup and an earlier test could
    // miss it.
    if (ui->IsOpened<SkinCongratulationPopup>()) co_await ui->WaitForScreenToClose<SkinCongratulationPopup>();
}

void LevelRewardShow::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("rewardLevels", rewardLevels);
}
