/*
 * Shows a level's coin amount and turns the claim into ad calls and a delayed close. Open decides
 * whether sound and ad belong to this showing, and OnClaimBtn takes the ad down again. The button
 * is wired for as long as the component is enabled.
 */
#include "screens/level/LevelUpPopup.h"

#include <string>

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/audio/GameSFXManager.h"
#include "foundation/state/GameManager.h"
#include "screens/ads/AdsManager.h"
#include "screens/ads/FirebaseKeys.h"

ENGINE_REGISTER_TYPE(LevelUpPopup, UICanvas, "LevelUpPopup");

void LevelUpPopup::SetMoneyText(int money) {
    if (!moneyText) {
        engine::Log::Warning("LevelUpPopup '{}': no moneyText to show {} coins", gameObject()->name(), money);
        return;
    }
    moneyText->SetText("X" + std::to_string(money));
}

void LevelUpPopup::Open() {
    UICanvas::Open();
    // A missing GameManager counts as a normal build, so the popup stays open.
    GameManager* gm = GameManager::TryGetInstance();
    if (gm && gm->isCreativeBuild) {
        Close(0.f);
        return;
    }
    GameSFXManager::PlaySFXByType(SFXType::SFX_Popup, 1.f, false);
    AdsManager::Instant()->ShowMrecsAds(FirebaseKeys::mrec_on_off_Level_up().BooleanValue(), panel.Get());
}

void LevelUpPopup::OnClaimBtn() {
    AdsManager* ads = AdsManager::Instant();
    // The MREC goes first so that it is not left up during the interstitial and the 0.3 seconds
    // until the close.
    ads->CloseMrecAds();
    ads->ShowInterAds();
    Close(0.3f);
}

void LevelUpPopup::OnEnable() {
    if (claimBtn) claimBtn->onClick.AddListener(this, &LevelUpPopup::OnClaimBtn);
    else engine::Log::Warning("LevelUpPopup '{}': no claimBtn; the popup cannot be claimed", gameObject()->name());
}

void LevelUpPopup::OnDisable() {
    if (claimBtn) claimBtn->onClick.RemoveListener(this, &LevelUpPopup::OnClaimBtn);
}

void LevelUpPopup::VisitFields(engine::FieldVisitor& v) {
    UICanvas::VisitFields(v);
    v.Field("claimBtn", claimBtn);
    v.Field("moneyText", moneyText);
}
