/*
 * Keeps the chosen star count in playerRate and lights the stars up to it. Open preselects five
 * through the same OnRateBtn that the stars call, so there is one path for setting a rate. Both
 * answers take down the MREC, store Rated and close after 0.3 s; they differ in the event they
 * send and in the store page. Listeners are added in OnEnable and removed in OnDisable, so they do
 * not pile up over several showings.
 */
#include "screens/system/RatePopup.h"

#include "app/GameInfo.h"
#include "engine/core/Fields.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/storage/Prefs.h"
#include "foundation/audio/GameSFXManager.h"
#include "screens/ads/AdsManager.h"
#include "screens/ads/FirebaseEventLogger.h"
#include "screens/ads/FirebaseKeys.h"
#include "screens/system/SystemPopups.h"

ENGINE_REGISTER_TYPE(RatePopup, UICanvas, "RatePopup");

void RatePopup::Start() {
    UICanvas::Start();
    // While the flag is false, OnYes opens the store whatever playerRate holds; OnRateBtn sets it
    // again.
    isRated = false;
}

void RatePopup::OnEnable() {
    // Each answer disables its own button, so both are enabled again for the next showing.
    system_popups::SetInteractable(laterBtn, true);
    system_popups::SetInteractable(yesBtn, true);
    playerRate = 1;
    system_popups::Bind(yesBtn, this, &RatePopup::OnYes);
    system_popups::Bind(laterBtn, this, &RatePopup::OnCloseBtn);
    for (size_t i = 0; i < rateButtons.size(); ++i) {
        ButtonBase* star = rateButtons[i].Get();
        if (!star) continue;
        // Captured by value for each star: index 0 gives rate 1, index 4 gives rate 5.
        const int rate = static_cast<int>(i) + 1;
        // The stars are removed all at once on disable, so their connections need no keeping.
        star->AddListener([this, rate] { OnRateBtn(rate); }, false);
    }
}

void RatePopup::OnDisable() {
    system_popups::Unbind(yesBtn, this, &RatePopup::OnYes);
    system_popups::Unbind(laterBtn, this, &RatePopup::OnCloseBtn);
    for (auto& star : rateButtons)
        if (ButtonBase* b = star.Get()) b->onClick.RemoveAllListeners();
}

void RatePopup::Open() {
    UICanvas::Open();
    GameSFXManager::PlaySFXByType(SFXType::SFX_Popup, 1.f, false);
    AdsManager::Instant()->ShowMrecsAds(FirebaseKeys::mrec_on_off_rate_us().BooleanValue(), panel.Get());
    // Pressing yes without touching a star therefore counts as five and leads to the store.
    OnRateBtn(5);
}

void RatePopup::OnRateBtn(int rate) {
    isRated = true;
    playerRate = rate;
    // Rate 3 lights indices 0, 1 and 2 and gives the stars after them the inactive sprite, so
    // lowering the rate also clears stars lit before.
    for (size_t i = 0; i < rateButtons.size(); ++i)
        system_popups::ShowSprite(rateButtons[i], static_cast<int>(i) < rate ? starActiveSpt : starDeActiveSpt);
}

void RatePopup::OnCloseBtn() {
    AdsManager::Instant()->CloseMrecAds();
    engine::Prefs::SetInt(Rated, 1);
    // Stops a second press of this button from sending the event again during the 0.3 s before the
    // close.
    system_popups::SetInteractable(laterBtn, false);
    system_popups::SendEvent(FirebaseEventLogger::USER_RATING_CLOSE);
    Close(0.3f);
}

void RatePopup::OnYes() {
    AdsManager::Instant()->CloseMrecAds();
    engine::Prefs::SetInt(Rated, 1);
    system_popups::SetInteractable(yesBtn, false);
    // With isRated true, 3 stars make the inner test true and skip the store; 4 stars make it
    // false and open it.
    if (!(isRated && playerRate <= 3)) engine::Application::OpenURL(GameStoreUrl());
    Close(0.3f);
    system_popups::SendEvent(FirebaseEventLogger::USER_RATED);
}

void RatePopup::VisitFields(engine::FieldVisitor& v) {
    UICanvas::VisitFields(v);
    v.Field("rateButtons", rateButtons);
    v.Field("laterBtn", laterBtn);
    v.Field("yesBtn", yesBtn);
    v.Field("starActiveSpt", starActiveSpt);
    v.Field("starDeActiveSpt", starDeActiveSpt);
}
