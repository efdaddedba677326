/*
 * Forwards a scene's ad requests to the ad bridge, which is looked up again on each call instead
 * of being kept. The loaded checks, shows and hides differ mainly in the AD_TYPE they pass, and
 * the unit index goes through unchanged. The load, fail, show and click handlers build an event
 * name from the format and the step and log it through FireBaseBridge, without reading the ad
 * data.
 */
#include "sdk/sample/AdManagerDemo.h"

#include "engine/core/Log.h"
#include "sdk/CONSTANT.h"
#include "sdk/remote/FireBaseBridge.h"

ENGINE_REGISTER_TYPE(AdManagerDemo, engine::Behaviour, "AdManagerDemo");

using QUAV::AD_TYPE;

namespace {
// The format's member name goes in the middle: AD_TYPE::Inter with "load" gives "ad_Inter_load".
// TrackingDefault uses the prefix "ads_", so the two sets of names do not collide.
std::string EventName(AD_TYPE format, const char* step) {
    return "ad_" + std::string(engine::EnumName(format)) + "_" + step;
}
}  // namespace

void AdManagerDemo::Start() { engine::GameObject::DontDestroyOnLoad(gameObject()); }

bool AdManagerDemo::IntersIsLoaded(int ID) { return _adManager()->IsAdLoaded(AD_TYPE::Inter, ID); }
bool AdManagerDemo::RewardIsLoaded(int ID) { return _adManager()->IsAdLoaded(AD_TYPE::Reward, ID); }
bool AdManagerDemo::AoaIsLoaded(int ID) { return _adManager()->IsAdLoaded(AD_TYPE::Aoa, ID); }
bool AdManagerDemo::NativeAdLoaded(int ID) { return _adManager()->IsAdLoaded(AD_TYPE::Native, ID); }

void AdManagerDemo::ShowInterstitial(QUAV::AdShowCallback callback, bool showNoAds, int ID, const std::string& placement) {
    if (showNoAds && IntersIsLoaded(ID))
        engine::Log::Info(std::string(QUAV::CONSTANT::Prefix) + " ==> implement here, show popup for example!");
    _adManager()->ShowAd(AD_TYPE::Inter, ID, std::move(callback), false, placement);
}

void AdManagerDemo::ShowRewardVideo(QUAV::AdShowCallback callback, bool showNoAds, int ID, const std::string& placement) {
    // The caller's showNoAds reaches the bridge here, while the other formats pass a fixed false.
    _adManager()->ShowAd(AD_TYPE::Reward, ID, std::move(callback), showNoAds, placement);
}

void AdManagerDemo::ShowAoa(QUAV::AdShowCallback callback, int ID) {
    _adManager()->ShowAd(AD_TYPE::Aoa, ID, std::move(callback), false, "");
}

// The banner, MRecs and native shows pass no callback, so their callers get no word of the
// outcome.
void AdManagerDemo::ShowBanner(int ID) { _adManager()->ShowAd(AD_TYPE::Banner, ID, nullptr, false, ""); }
void AdManagerDemo::ShowMRECs(int ID) { _adManager()->ShowAd(AD_TYPE::MRecs, ID, nullptr, false, ""); }
void AdManagerDemo::ShowNative(int ID) { _adManager()->ShowAd(AD_TYPE::Native, ID, nullptr, false, ""); }
void AdManagerDemo::HideBanner(int ID) { _adManager()->HideAd(AD_TYPE::Banner, ID); }
void AdManagerDemo::HideMRECs(int ID) { _adManager()->HideAd(AD_TYPE::MRecs, ID); }
void AdManagerDemo::HideNativeAsync(int ID) { _adManager()->HideAd(AD_TYPE::Native, ID); }

void AdManagerDemo::OnAdLoaded(AD_TYPE format, const QUAV::AdEventData&) {
    QUAV::FireBaseBridge::Instant()->LogEventWithOneParam(EventName(format, "load"));
}

void AdManagerDemo::OnAdLoadedFaild(AD_TYPE format, const QUAV::AdEventData&) {
    QUAV::FireBaseBridge::Instant()->LogEventWithParameterAsync(EventName(format, "fail"),
                                                               QUAV::EventTable{{"errormsg", std::string()}});
}

void AdManagerDemo::OnAdShowed(AD_TYPE format, const QUAV::AdEventData&) {
    QUAV::FireBaseBridge::Instant()->LogEventWithOneParam(EventName(format, "show"));
}

void AdManagerDemo::OnAdClicked(AD_TYPE format, const QUAV::AdEventData&) {
    QUAV::FireBaseBridge::Instant()->LogEventWithOneParam(EventName(format, "click"));
}

// The paid handlers stay empty here; TrackingDefault has its own for these networks and reports
// the revenue.
void AdManagerDemo::OnAdMaxPaid(QUAV::AD_NETWORK, const QUAV::AdEventData&) {}
void AdManagerDemo::OnAdMobPaid(QUAV::AD_NETWORK, const QUAV::AdEventData&) {}
