#pragma once
#include "engine/events/IntEventChannelSO.h"
#include "engine/ui/Image.h"
#include "foundation/ui/ButtonBase.h"
#include "foundation/ui/UICanvas.h"
#include "gameplay/data/SkillData.h"

// The timed gift: one random skill charge for free, or another skill's charge for a rewarded
// ad, announced by the congratulation popup.
class RewardGiftPopup : public UICanvas {
public:
    static constexpr float kCloseDelay = 0.3f;
    static constexpr const char* kPlacement = "Reward Gift Popup";

    engine::Ref<SkillData> skillData;
    engine::Ref<ButtonBase> getItBtn;
    engine::Ref<ButtonBase> randomBtn;
    engine::Ref<engine::Image> reward_free;
    SkillDetail* skillDetail_free = nullptr;
    SkillDetail* skillDetail_Ads = nullptr;  // null when no other skill than the free one exists
    engine::Ref<engine::IntEventChannelSO> UpdateSkillInterfaceEvent;

    // As the chest's: the base open, the MREC, the sound, the two draws and the free icon.
    void Open() override;
    // The MREC hidden, then the base close.
    void Close(float delayTime) override;

    void OnGetItBtn();
    void OnRandomBtnBtn();
    // Close(0), a charge of the ad skill and the congratulation with its icon and index.
    void OnAdSuccess();

    void OnEnable() override;
    void OnDisable() override;
    void VisitFields(engine::FieldVisitor& v) override;
};
