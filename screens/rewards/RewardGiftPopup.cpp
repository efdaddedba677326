/*
 * Draws two skills on opening and grants one of them, depending on the button pressed. The free
 * button closes the popup, asks for an interstitial and adds one charge of the free skill. The
 * other button runs a rewarded ad, whose success adds a charge of the second skill and hands its
 * icon and id to the congratulation popup. Both presses use the pointers stored by the last
 * opening.
 */
#include "screens/rewards/RewardGiftPopup.h"

#include "engine/core/Fields.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/ui/UIManager.h"
#include "screens/RewardedAd.h"
#include "screens/ads/AdsManager.h"
#include "screens/ads/FirebaseKeys.h"
#include "screens/rewards/CongratulationPopup.h"
#include "screens/rewards/SkillRewards.h"

ENGINE_REGISTER_TYPE(RewardGiftPopup, UICanvas, "RewardGiftPopup");

void RewardGiftPopup::Open() {
    UICanvas::Open();
    const auto draw = skill_rewards::OpenWithDraw(FirebaseKeys::mrec_on_off_chest_off_reward().BooleanValue(), panel.Get(),
                                                  skillData.Get(), reward_free.Get(), randomBtn.Get());
    skillDetail_free = draw.free;
    skillDetail_Ads = draw.ads;
}

void RewardGiftPopup::Close(float delayTime) {
    // The ads manager may already be gone when a popup closes, hence the lookup that can come back
    // empty.
    if (AdsManager* ads = AdsManager::TryGetInstance()) ads->CloseMrecAds();
    UICanvas::Close(delayTime);
}

void RewardGiftPopup::OnGetItBtn() {
    Close(kCloseDelay);
    AdsManager::Instant()->ShowInterAds();
    // The charge does not wait for the interstitial or depend on it. AddCharges returns false for
    // a null skill, so the id is read only from a skill that exists.
    if (skill_rewards::AddCharges(skillData.Get(), skillDetail_free, 1))
        skill_rewards::Announce(UpdateSkillInterfaceEvent.Get(), skillDetail_free->id);
}

void RewardGiftPopup::OnRandomBtnBtn() {
    if (!skillDetail_Ads) return;
    // Both callbacks read skillDetail_Ads when they run, not at the press, so a new draw in
    // between would change what is granted.
    RewardedAd::Show(this, {kPlacement, [this] { OnAdSuccess(); }, true, [this] { return skillDetail_Ads != nullptr; }});
}

void RewardGiftPopup::OnAdSuccess() {
    // Closing comes first because it hides the MREC; after the congratulation had opened, it would
    // hide that popup's MREC instead.
    Close(0.f);
    SkillDetail* won = skillDetail_Ads;
    if (!skill_rewards::AddCharges(skillData.Get(), won, 1)) return;
    // The congratulation's button announces the skill to the selector.
    CongratulationPopup* congrats = UIManager::Instant()->OpenUI_Immediately<CongratulationPopup>();
    congrats->SetRewardImage(won->icon.Get());
    congrats->SetCurrentSkill(won->id);
}

void RewardGiftPopup::OnEnable() {
    if (getItBtn) getItBtn->AddListener(this, &RewardGiftPopup::OnGetItBtn, false);
    if (randomBtn) randomBtn->AddListener(this, &RewardGiftPopup::OnRandomBtnBtn, false);
}

void RewardGiftPopup::OnDisable() {
    if (getItBtn) getItBtn->onClick.RemoveListener(this, &RewardGiftPopup::OnGetItBtn);
    if (randomBtn) randomBtn->onClick.RemoveListener(this, &RewardGiftPopup::OnRandomBtnBtn);
}

void RewardGiftPopup::VisitFields(engine::FieldVisitor& v) {
    UICanvas::VisitFields(v);
    v.Field("skillData", skillData);
    v.Field("getItBtn", getItBtn);
    v.Field("randomBtn", randomBtn);
    v.Field("reward_free", reward_free);
    v.Field("UpdateSkillInterfaceEvent", UpdateSkillInterfaceEvent);
}
