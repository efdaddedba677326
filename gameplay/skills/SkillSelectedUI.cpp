/*
 * Pages through the skills of a table and keeps the shown picture, the charge count and the
 * selection in the player data in step. Paging, start-up and the event without an effect go
 * straight to UpdateSkillInterface, which sets selectedOption and skillAmount together. A granted
 * skill takes a slower path: its effect plays first and the same refresh follows after a wait.
 * Buttons and event channels are listened to from OnEnable to OnDisable.
 */
#include "gameplay/skills/SkillSelectedUI.h"

#include <fmt/format.h>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/data/UserData.h"
#include "foundation/ui/UIManager.h"
#include "screens/RewardedAd.h"
#include "screens/rewards/CongratulationPopup.h"

ENGINE_REGISTER_TYPE(SkillSelectedUI, engine::Behaviour, "SkillSelectedUI");

namespace {

// An image assigned on the button wins; the button's own object is searched only when none is
// assigned. The result can be null, so callers test it.
engine::Image* ImageOf(ButtonBase* button) {
    if (!button) return nullptr;
    if (engine::Image* i = button->image.Get()) return i;
    return button->GetComponent<engine::Image>();
}

}  // namespace

// Each listener added here is removed in OnDisable with the same object and method. A new one
// needs both halves, or it stays registered while the selector is disabled.
void SkillSelectedUI::OnEnable() {
    if (nextBtn) nextBtn->AddListener(this, &SkillSelectedUI::NextOption, false);
    if (backBtn) backBtn->AddListener(this, &SkillSelectedUI::BackOption, false);
    if (skillBtnAds) skillBtnAds->AddListener(this, &SkillSelectedUI::OnSkillBtnAds, false);
    if (UpdateSkillInterfaceEvent)
        UpdateSkillInterfaceEvent->OnEventRaised.Add(this, &SkillSelectedUI::UpdateSkillInterfaceEffect);
    if (UpdateSkillInterfaceEventNoEffect)
        UpdateSkillInterfaceEventNoEffect->OnEventRaised.Add(this, &SkillSelectedUI::UpdateSkillInterface);
}

void SkillSelectedUI::OnDisable() {
    if (nextBtn) nextBtn->onClick.RemoveListener(this, &SkillSelectedUI::NextOption);
    if (backBtn) backBtn->onClick.RemoveListener(this, &SkillSelectedUI::BackOption);
    if (skillBtnAds) skillBtnAds->onClick.RemoveListener(this, &SkillSelectedUI::OnSkillBtnAds);
    if (UpdateSkillInterfaceEvent)
        UpdateSkillInterfaceEvent->OnEventRaised.Remove(this, &SkillSelectedUI::UpdateSkillInterfaceEffect);
    if (UpdateSkillInterfaceEventNoEffect)
        UpdateSkillInterfaceEventNoEffect->OnEventRaised.Remove(this, &SkillSelectedUI::UpdateSkillInterface);
}

void SkillSelectedUI::Start() {
    UserData* data = UserData::Ins();
    UpdateSkillInterface(data ? data->current_Skill : 0);
}

void SkillSelectedUI::NextOption() {
    const int count = skillData ? skillData->SkillCount() : 0;
    if (count <= 0) return;
    // Wraps past the end: with 4 skills, 3 is followed by 0.
    UpdateSkillInterface(selectedOption + 1 >= count ? 0 : selectedOption + 1);
}

void SkillSelectedUI::BackOption() {
    const int count = skillData ? skillData->SkillCount() : 0;
    if (count <= 0) return;
    // Wraps below the start: with 4 skills, 0 is followed by 3. The count check above keeps an
    // empty table from yielding -1.
    UpdateSkillInterface(selectedOption - 1 < 0 ? count - 1 : selectedOption - 1);
}

void SkillSelectedUI::UpdateSkillInterface(int option) {
    SkillData* data = skillData.Get();
    if (!data || data->SkillCount() == 0) {
        engine::Log::Error("SkillSelectedUI on '{}': no skillData to show", gameObject()->name());
        return;
    }
    // Valid numbers run from 0 to SkillCount() - 1, so with 5 skills a stored 7 becomes 0. The
    // corrected number is also the one written to the player data at the end.
    if (option < 0 || option >= data->SkillCount()) {
        // A stored selection from outside the table: show the first skill instead.
        engine::Log::Warning("SkillSelectedUI on '{}': skill {} is not in the table; showing skill 0",
                             gameObject()->name(), option);
        option = 0;
    }
    selectedOption = option;
    SkillDetail* detail = data->GetSkillDetail(option);
    const int charges = data->GetCurrentSkillAmount(option);
    // With no charges the ad button takes over and shows the disabled icon. skillImage keeps its
    // previous sprite in that case, which does not show because the image is disabled below.
    if (charges <= 0) {
        if (skillBtnAds) {
            skillBtnAds->SetActive(true);
            if (engine::Image* img = ImageOf(skillBtnAds.Get())) img->SetSprite(detail->disableIcon.Get());
        }
    } else {
        if (skillBtnAds) skillBtnAds->SetActive(false);
        if (skillImage) skillImage->SetSprite(detail->iconBtn.Get());
    }
    // An empty skill's cast button can be neither seen nor pressed.
    if (skillImage) skillImage->SetEnabled(charges > 0);
    skillAmount = charges;
    // 3 charges read "x 3"; 0 charges clear the text instead of showing "x 0".
    if (amountText) amountText->SetText(charges > 0 ? fmt::format("x {0}", charges) : "");
    if (UserData* user = UserData::Ins()) user->SetIntData(UserData::Key_Current_Skill, user->current_Skill, option);
}

// A skill without a detail gives the effect a null icon, but the refresh is still scheduled and
// does its own range check.
void SkillSelectedUI::UpdateSkillInterfaceEffect(int option) {
    SkillDetail* detail = skillData ? skillData->GetSkillDetail(option) : nullptr;
    if (skillEffect) skillEffect->OnInit(detail ? detail->icon.Get() : nullptr);
    // Forget lets the wait run unattended, so grants overlap: skill 1 granted at 0 s and skill 2
    // at 1 s are shown at 2.5 s and 3.5 s.
    RefreshLater(engine::Ref<SkillSelectedUI>(this), option).Forget();
}

// Static, with the selector passed as a Ref by value: the coroutine keeps its own copy of the
// reference and never touches a bare this after the wait.
engine::Task<void> SkillSelectedUI::RefreshLater(engine::Ref<SkillSelectedUI> selector, int option) {
    co_await engine::Delay(kEffectRefreshMs);
    // The selector can be destroyed during the wait; the Ref is then null and the refresh is
    // dropped.
    if (SkillSelectedUI* s = selector.Get()) s->UpdateSkillInterface(option);
}

void SkillSelectedUI::OnSkillBtnAds() {
    engine::Ref<SkillSelectedUI> self(this);
    // The callback holds a Ref because the selector may be gone by the time the ad is finished.
    RewardedAd::Show(this, {fmt::format("Skill ID: {0}", selectedOption), [self] {
                                if (SkillSelectedUI* s = self.Get()) s->OnAdsSuccess();
                            },
                            true, {}});
}

void SkillSelectedUI::OnAdsSuccess() {
    SkillData* data = skillData.Get();
    SkillDetail* detail = data ? data->GetSkillDetail(selectedOption) : nullptr;
    // Checked before anything is granted, so a missing table or unknown skill adds no charge and
    // opens no popup.
    if (!detail) {
        engine::Log::Error("SkillSelectedUI on '{}': no skill {} to grant", gameObject()->name(), selectedOption);
        return;
    }
    data->AddSkillAmount(1, selectedOption);
    CongratulationPopup* popup = UIManager::Instant()->OpenUI_Immediately<CongratulationPopup>();
    popup->SetRewardImage(detail->icon.Get());
    popup->SetCurrentSkill(detail->id);
}

void SkillSelectedUI::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("selectedOption", selectedOption);
    v.Field("skillAmount", skillAmount);
    v.Field("skillData", skillData);
    v.Field("skillBtn", skillBtn);
    v.Field("nextBtn", nextBtn);
    v.Field("backBtn", backBtn);
    v.Field("skillImage", skillImage);
    v.Field("amountText", amountText);
    v.Field("UpdateSkillInterfaceEvent", UpdateSkillInterfaceEvent);
    v.Field("UpdateSkillInterfaceEventNoEffect", UpdateSkillInterfaceEventNoEffect);
    v.Field("skillBtnAds", skillBtnAds);
    v.Field("skillEffect", skillEffect);
}
