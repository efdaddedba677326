#pragma once
#include <string>

#include "sdk/Singleton.h"
#include "sdk/WelmEventCallback.h"
#include "sdk/bridge/AdBridge.h"

// The sample scene's ad manager: how a game drives the ad bridge. Every ad call goes to
// AdBridge; it survives scene loads. Its analytics handlers are examples that nothing subscribes.
class AdManagerDemo : public QUAV::Singleton<AdManagerDemo> {
public:
    QUAV::AdBridge* _adManager() const { return QUAV::AdBridge::Instant(); }

    bool IntersIsLoaded(int ID);
    bool RewardIsLoaded(int ID);
    bool AoaIsLoaded(int ID);
    bool NativeAdLoaded(int ID);

    void ShowInterstitial(QUAV::AdShowCallback callback, bool showNoAds, int ID, const std::string& placement);
    void ShowRewardVideo(QUAV::AdShowCallback callback, bool showNoAds, int ID, const std::string& placement);
    void ShowAoa(QUAV::AdShowCallback callback, int ID);
    void ShowBanner(int ID);
    void ShowMRECs(int ID);
    void ShowNative(int ID);
    void HideBanner(int ID);
    void HideMRECs(int ID);
    void HideNativeAsync(int ID);

    void OnAdLoaded(QUAV::AD_TYPE format, const QUAV::AdEventData& data);
    void OnAdLoadedFaild(QUAV::AD_TYPE format, const QUAV::AdEventData& data);
    void OnAdShowed(QUAV::AD_TYPE format, const QUAV::AdEventData& data);
    void OnAdClicked(QUAV::AD_TYPE format, const QUAV::AdEventData& data);
    void OnAdMaxPaid(QUAV::AD_NETWORK network, const QUAV::AdEventData& data);
    void OnAdMobPaid(QUAV::AD_NETWORK network, const QUAV::AdEventData& data);

    void Start() override;
};
