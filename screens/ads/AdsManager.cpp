/*
 * Decides when interstitial, MREC and app-open ads are asked for, and passes the requests to
 * AdBridge. Interstitials stay blocked by canShowInterAds until LoadFirebaseCappingTimeInter opens
 * them, which ArmInterstitialsAfter schedules with a delay; a delay asked for before this
 * component exists is held in InterArmingRecord until Start takes it. isCreative blocks
 * ShowInterAds and ShowAOA. Where a missing bridge can be passed over the code uses
 * TryGetInstance, elsewhere Instant.
 */
#include "screens/ads/AdsManager.h"

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/storage/Prefs.h"
#include "foundation/data/UserData.h"
#include "screens/ads/FirebaseKeys.h"
#include "sdk/bridge/AdBridge.h"

ENGINE_REGISTER_TYPE(AdsManager, engine::Behaviour, "AdsManager");
ENGINE_REGISTER_METHOD(AdsManager, LoadFirebaseCappingTimeInter);

using QUAV::AD_TYPE;
using QUAV::AdBridge;
using QUAV::AdUnitState;

void AdsManager::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("isCreative", isCreative);
}

void AdsManager::Start() {
    // Must come before the record is taken, as an arming already due turns the flag on a few lines
    // down.
    canShowInterAds = false;
    // An arming that came before the town existed counts from when it came.
    if (auto arming = engine::Engine::Current().Module<InterArmingRecord>().Take()) {
        // For a delay of 30 recorded at second 100, a Start at 112 leaves 18 to wait; at 140 the
        // result is -10 and interstitials open at once.
        const double left = arming->delay - (engine::Time::timeAsDouble() - arming->arrivedAt);
        if (left > 0.0) LoadFirebaseCappingTimeInterAfter(static_cast<float>(left));
        else LoadFirebaseCappingTimeInter();
    }
    // A flag set in the fields wins; UserData is asked only while it is off.
    if (isCreative) return;
    if (UserData* data = UserData::Ins()) isCreative = data->isCreative;
    SetCappingTimeMrec();
}

void AdsManager::SetCappingTimeMrec() {
    // A town started on its own has no bridge yet: this capping, which the SDK never applies,
    // is no reason to start the ad SDK.
    AdBridge* bridge = AdBridge::TryGetInstance();
    if (!bridge) return;
    bridge->SetCappingTime([] { return FirebaseKeys::mrec_capping_time().FloatValue(); }, AD_TYPE::MRecs,
                                        false, 0);
}

// Invoked by name, so the text must match the method registered at the top.
void AdsManager::LoadFirebaseCappingTimeInterAfter(float second) { Invoke("LoadFirebaseCappingTimeInter", second); }

void AdsManager::LoadFirebaseCappingTimeInter() {
    canShowInterAds = true;
    // Handed over as a function, so the capping is read from the remote key when it is called and
    // is not fixed here.
    AdBridge::Instant()->SetCappingTime(
        [] { return static_cast<float>(FirebaseKeys::inter_ad_capping_time().DoubleValue()); }, AD_TYPE::Inter, true, 0);
    engine::Prefs::SetInt(Key_FirstShowInter, 1);
}

void AdsManager::ArmInterstitialsAfter(float second) {
    if (AdsManager* manager = TryGetInstance()) {
        manager->LoadFirebaseCappingTimeInterAfter(second);
        return;
    }
    // Stored with its arrival time, so that Start can subtract the time already waited.
    engine::Engine::Current().Module<InterArmingRecord>().Record(second, engine::Time::timeAsDouble());
}

void AdsManager::ShowInterAds() {
    // A request that comes too early is dropped, not kept for later.
    if (isCreative || !canShowInterAds) return;
    AdBridge::Instant()->ShowAd(AD_TYPE::Inter, 0, [](int, AdUnitState) {}, true, "");
}

void AdsManager::ShowMrecsAds(bool state, engine::RectTransform* panel) {
    engine::Ref<engine::RectTransform> target(panel);
    if (panel) {
        // Both side offsets go to zero first, so the panel reaches its anchors on both sides until
        // an ad opens; with state false this reset is all that happens.
        panel->SetOffsetMin({0.f, panel->offsetMin().y});
        panel->SetOffsetMax({0.f, panel->offsetMax().y});
    }
    if (!state) return;
    AdBridge::Instant()->ShowAd(
        AD_TYPE::MRecs, 0,
        [target](int, AdUnitState s) {
            if (s != AdUnitState::Open) return;
            engine::Log::Info("ShowMrecAdsssss");
            // The answer can come after the panel is gone, hence the reference. Only an opened ad
            // moves the left edge to kMrecPanelLeft.
            if (engine::RectTransform* p = target.Get()) {
                p->SetOffsetMin({kMrecPanelLeft, p->offsetMin().y});
                p->SetOffsetMax({0.f, p->offsetMax().y});  // right offset 0
            }
        },
        false, "");
}

void AdsManager::CloseMrecAds() {
    AdBridge::Instant()->HideAd(AD_TYPE::MRecs, 0);
    bMrecShowing = false;
}

void AdsManager::ShowMrecAds() {
    AdBridge::Instant()->ShowAd(AD_TYPE::MRecs, 0, nullptr, false, "");
    // Set at the request, as no callback is passed that could report an opened ad.
    bMrecShowing = true;
}

// Unit 0 while the remote switch is on, unit 1 while it is off; ShowAOA and the return from a
// pause both choose their unit here.
int AdsManager::AppOpenUnit() { return FirebaseKeys::open_ad_Admob_On_Off().BooleanValue() ? 0 : 1; }

void AdsManager::ShowAOA() {
    if (isCreative || !FirebaseKeys::open_ad_on_off().BooleanValue()) return;
    AdBridge::Instant()->ShowAd(AD_TYPE::Aoa, AppOpenUnit(), nullptr, false, "");
}

void AdsManager::OnApplicationPause(bool paused) {
    if (paused) {
        engine::Log::Info("Ứng dụng đã bị tạm dừng");
        // Without a bridge there are no clocks to reset.
        if (AdBridge* bridge = AdBridge::TryGetInstance()) bridge->ResetCappingTime(AD_TYPE::Aoa);
        return;
    }
    // Every return asks; the SDK's capping and load checks decide.
    AdBridge::Instant()->ShowAd(AD_TYPE::Aoa, AppOpenUnit(), nullptr, false, "");
}
