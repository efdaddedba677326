#pragma once
#include "engine/content/Resources.h"
#include "engine/events/IntEventChannelSO.h"
#include "engine/ui/Image.h"
#include "foundation/ui/ButtonBase.h"
#include "foundation/ui/UICanvas.h"

// Shows a won skill; its button announces the skill to the selector and closes the popup.
class CongratulationPopup : public UICanvas {
public:
    static constexpr float kCloseDelay = 0.3f;

    engine::Ref<ButtonBase> getItBtn;
    engine::Ref<engine::Image> rewardImage;
    engine::Ref<engine::IntEventChannelSO> UpdateSkillInterfaceEvent;
    int currentSkill = 0;  // the skill index to announce

    void Open() override;
    // Hides the MREC, raises the skill-update event with `currentSkill` and closes.
    void OnGetItBtn();
    void SetRewardImage(engine::Sprite* icon);
    void SetCurrentSkill(int skill) { currentSkill = skill; }

    void OnEnable() override;
    void OnDisable() override;
    void VisitFields(engine::FieldVisitor& v) override;
};
