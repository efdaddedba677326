/*
 * Opens with a sound and the MREC, and leaves through its button, which asks for an interstitial
 * and closes after the delay. The picture is set by the opener once the popup is open. The MREC is
 * hidden in CloseDirectly rather than in the button's handler.
 */
#include "screens/rewards/SkinCongratulationPopup.h"

#include "engine/core/Fields.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/audio/GameSFXManager.h"
#include "foundation/state/GameManager.h"
#include "screens/ads/AdsManager.h"
#include "screens/ads/FirebaseKeys.h"

ENGINE_REGISTER_TYPE(SkinCongratulationPopup, UICanvas, "SkinCongratulationPopup");

void SkinCongratulationPopup::Open() {
    UICanvas::Open();
    if (GameManager* gm = GameManager::TryGetInstance(); gm && gm->isCreativeBuild) {
        // The base open has already run, so there is an open popup to close. Returning here keeps
        // the sound and the MREC out of the creative build.
        Close(0.f);
        return;
    }
    GameSFXManager::PlaySFXByType(SFXType::SFX_Popup);
    AdsManager::Instant()->ShowMrecsAds(FirebaseKeys::mrec_on_off_congratulation().BooleanValue(), panel.Get());
}

void SkinCongratulationPopup::CloseDirectly() {
    UICanvas::CloseDirectly();
    // A close can come when no ads manager exists, so its absence is accepted here, unlike in
    // Open.
    if (AdsManager* ads = AdsManager::TryGetInstance()) ads->CloseMrecAds();
}

void SkinCongratulationPopup::OnGetItBtn() {
    AdsManager::Instant()->ShowInterAds();
    Close(kCloseDelay);
}

void SkinCongratulationPopup::SetRewardImage(engine::Sprite* icon) {
    if (rewardImage) rewardImage->SetSprite(icon);
}

void SkinCongratulationPopup::OnEnable() {
    if (getItBtn) getItBtn->AddListener(this, &SkinCongratulationPopup::OnGetItBtn, false);
}

void SkinCongratulationPopup::OnDisable() {
    if (getItBtn) getItBtn->onClick.RemoveListener(this, &SkinCongratulationPopup::OnGetItBtn);
}

void SkinCongratulationPopup::VisitFields(engine::FieldVisitor& v) {
    UICanvas::VisitFields(v);
    v.Field("getItBtn", getItBtn);
    v.Field("rewardImage", rewardImage);
}
