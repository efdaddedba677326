#pragma once
#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/events/IntEventChannelSO.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/ui/ButtonBase.h"
#include "gameplay/data/SkillData.h"
#include "gameplay/player/SkillBtn.h"
#include "gameplay/skills/SkillEffect.h"

// The display's skill selector: pages through the skills, shows the shown skill's charges and
// stores it as the selected one, offers a charge for a rewarded ad when it is empty, and plays
// the grant effect before showing a granted skill.
class SkillSelectedUI : public engine::Behaviour {
public:
    static constexpr int kEffectRefreshMs = 2500;

    int selectedOption = 0;
    int skillAmount = 0;
    engine::Ref<SkillData> skillData;
    engine::Ref<SkillBtn> skillBtn;  // the cast button's component; not used here
    engine::Ref<ButtonBase> nextBtn;
    engine::Ref<ButtonBase> backBtn;
    engine::Ref<engine::Image> skillImage;  // the cast button's picture
    engine::Ref<engine::Text> amountText;
    engine::Ref<engine::IntEventChannelSO> UpdateSkillInterfaceEvent;          // a skill was granted
    engine::Ref<engine::IntEventChannelSO> UpdateSkillInterfaceEventNoEffect;  // a skill changed
    engine::Ref<ButtonBase> skillBtnAds;
    engine::Ref<SkillEffect> skillEffect;

    void OnEnable() override;
    void OnDisable() override;
    virtual void NextOption();
    virtual void BackOption();
    // Shows the skill: its charges, the cast button's picture, or the ad button when it has
    // none; stores it as the selected skill.
    virtual void UpdateSkillInterface(int option);

    // The grant effect with the skill's icon, then the skill shown 2.5 s of game time later.
    // Each grant waits on its own, whether or not the selector is still enabled.
    void UpdateSkillInterfaceEffect(int option);
    // One charge of the shown skill for a rewarded ad (at once in the creative build).
    void OnSkillBtnAds();
    // One charge of the shown skill, then the congratulation popup with its icon.
    void OnAdsSuccess();

    void Start() override;
    void VisitFields(engine::FieldVisitor& v) override;

private:
    static engine::Task<void> RefreshLater(engine::Ref<SkillSelectedUI> selector, int option);
};
