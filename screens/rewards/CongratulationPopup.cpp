/*
 * Runs the popup from opening to button press. Opening plays the sound and asks for the MREC by
 * its remote switch, and the press hides the MREC, raises the skill event and closes. The opener
 * hands over the picture and the skill index after opening, so both must be set before the player
 * can press.
 */
#include "screens/rewards/CongratulationPopup.h"

#include "engine/core/Fields.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/audio/GameSFXManager.h"
#include "screens/ads/AdsManager.h"
#include "screens/ads/FirebaseKeys.h"

ENGINE_REGISTER_TYPE(CongratulationPopup, UICanvas, "CongratulationPopup");

void CongratulationPopup::Open() {
    UICanvas::Open();
    GameSFXManager::PlaySFXByType(SFXType::SFX_Popup);
    AdsManager::Instant()->ShowMrecsAds(FirebaseKeys::mrec_on_off_congratulation().BooleanValue(), panel.Get());
}

void CongratulationPopup::OnGetItBtn() {
    AdsManager::Instant()->CloseMrecAds();
    // The index stays from one opening to the next and starts at 0, so each opener has to set it
    // again.
    if (UpdateSkillInterfaceEvent) UpdateSkillInterfaceEvent->RaiseEvent(currentSkill);
    Close(kCloseDelay);
}

void CongratulationPopup::SetRewardImage(engine::Sprite* icon) {
    if (rewardImage) rewardImage->SetSprite(icon);
}

void CongratulationPopup::OnEnable() {
    if (getItBtn) getItBtn->AddListener(this, &CongratulationPopup::OnGetItBtn, false);
}

void CongratulationPopup::OnDisable() {
    if (getItBtn) getItBtn->onClick.RemoveListener(this, &CongratulationPopup::OnGetItBtn);
}

void CongratulationPopup::VisitFields(engine::FieldVisitor& v) {
    UICanvas::VisitFields(v);
    v.Field("getItBtn", getItBtn);
    v.Field("rewardImage", rewardImage);
    v.Field("UpdateSkillInterfaceEvent", UpdateSkillInterfaceEvent);
    v.Field("currentSkill", currentSkill);
}
