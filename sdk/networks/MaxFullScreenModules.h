#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/async/Routine.h"
#include "engine/services/MediationSdkService.h"
#include "sdk/WelmEventCallback.h"
#include "sdk/networks/AdUnitModule.h"
#include "sdk/networks/Init_.h"

namespace QUAV {

// What the second network's modules share: the network's callbacks are shared by every unit
// of a format and carry the unit id, so each is brought to the main thread, dropped when the
// module is gone, and turned back into the unit's index (dropped, with a warning, for an id the
// module does not hold).
class MaxAdUnitModule : public ::AdUnitModule {
public:
    // Waits `delay` seconds of scaled time, then loads the unit.
    engine::Routine waitLoad(int ID, float delay);
    // Waits `delay` seconds of scaled time, then runs `action`.
    engine::Routine delayCallAction(float delay, std::function<void()> action);

protected:
    // The unit's index for a callback; -1 (logged) for an id missing from the format's list or
    // off the main thread.
    int CallbackIndex(const std::string& unitId, const char* handler) const;
    // KeepTryReload of the module's format; a format the table does not name keeps trying.
    bool KeepTryReload() const;
    // Event data: [unit id, what, placement].
    AdEventData Data(const std::string& unitId, std::any what) const;
    void Raise(AdUnitEvent e, const std::string& unitId, std::any what);
    // Hands a job to the queue that starts waitLoad.
    void QueueWaitLoad(int ID, float delay);
    static engine::MediationSdkService& Sdk() { return engine::MediationSdkService::Current(); }
};

// The full-screen formats: load, ready and show through the format's hub.
class MaxFullScreenModule : public MaxAdUnitModule {
public:
    void Load(int ID) override;

protected:
    virtual engine::MaxFullScreenKind kind() const = 0;
    virtual std::map<std::string, float>& attempts() = 0;
    // Sets every given unit's count to 0 and loads it.
    void LoadAll(const std::vector<std::string>& unitIDs);
    bool ShowThroughBase(int ID, AdShowCallback callback, const std::string& placement);
};

class AdUnitModuleAoa_Max : public MaxFullScreenModule {
public:
    std::map<std::string, float> _AoaRetryAttemps;

    ::AdUnitModule* Init(Init_* ModuleSDK, AD_TYPE aD_TYPE, const std::vector<std::string>& unitIDs) override;
    void getIDs(const std::vector<std::string>& unitIDs) { LoadAll(unitIDs); }
    void Initialize();
    bool IsLoaded(int ID) override;
    bool Show(int ID, AdShowCallback callback, const std::string& placement) override;
    void Hide(int) override { throw NotImplementedException(); }

    void AppOpen_OnAdLoadedEvent(const std::string& adUnitId, const engine::MediationAdInfo& adInfo);
    void AppOpenOnAdLoadFailedEvent(const std::string& adUnitId, const engine::MaxErrorInfo& errorInfo);
    void AppOpen_OnAdDisplayedEvent(const std::string& adUnitId, const engine::MediationAdInfo& adInfo);
    void AppOpen_OnAdDisplayFailedEvent(const std::string& adUnitId, const engine::MaxErrorInfo& errorInfo,
                                        const engine::MediationAdInfo& adInfo);
    void AppOpen_OnAdClickedEvent(const std::string& adUnitId, const engine::MediationAdInfo& adInfo);
    void OnAppOpenDismissedEvent(const std::string& adUnitId, const engine::MediationAdInfo& adInfo);
    void AppOpen_OnAdRevenuePaidEvent(const std::string& adUnitId, const engine::MediationAdInfo& adInfo);

protected:
    engine::MaxFullScreenKind kind() const override { return engine::MaxFullScreenKind::AppOpen; }
    std::map<std::string, float>& attempts() override { return _AoaRetryAttemps; }
};

class AdUnitModuleInter_Max : public MaxFullScreenModule {
public:
    std::map<std::string, float> interstitialRetryAttempts;

    ::AdUnitModule* Init(Init_* ModuleSDK, AD_TYPE aD_TYPE, const std::vector<std::string>& unitIDs) override;
    void Initialize();
    bool IsLoaded(int ID) override;
    bool Show(int ID, AdShowCallback callback, const std::string& placement) override;
    void Hide(int ID) override;

    void OnInterstitialLoadedEvent(const std::string& adUnitId, const engine::MediationAdInfo& adInfo);
    void OnInterstitialFailedEvent(const std::string& adUnitId, const engine::MaxErrorInfo& errorInfo);
    void Interstitial_OnAdDisplayedEvent(const std::string& adUnitId, const engine::MediationAdInfo& adInfo);
    void InterstitialFailedToDisplayEvent(const std::string& adUnitId, const engine::MaxErrorInfo& errorInfo,
                                          const engine::MediationAdInfo& adInfo);
    void Interstitial_OnAdClickedEvent(const std::string& adUnitId, const engine::MediationAdInfo& adInfo);
    void OnInterstitialDismissedEvent(const std::string& adUnitId, const engine::MediationAdInfo& adInfo);
    void Interstitial_OnAdRevenuePaidEvent(const std::string& adUnitId, const engine::MediationAdInfo& adInfo);

protected:
    engine::MaxFullScreenKind kind() const override { return engine::MaxFullScreenKind::Interstitial; }
    std::map<std::string, float>& attempts() override { return interstitialRetryAttempts; }
};

class AdUnitmoduleReward_Max : public MaxFullScreenModule {
public:
    std::map<std::string, float> _rewardedRetryAttempts;
    // The network granted the reward of the ad on screen.
    bool _isRewarded = false;

    ::AdUnitModule* Init(Init_* ModuleSDK, AD_TYPE aD_TYPE, const std::vector<std::string>& unitIDs) override;
    void Initialize();
    bool IsLoaded(int ID) override;
    bool Show(int ID, AdShowCallback callback, const std::string& placement) override;
    void Hide(int) override { throw NotImplementedException(); }

    void OnRewardedAdLoadedEvent(const std::string& adUnitId, const engine::MediationAdInfo& adInfo);
    void OnRewardedAdFailedEvent(const std::string& adUnitId, const engine::MaxErrorInfo& errorInfo);
    void OnRewardedAdDisplayedEvent(const std::string& adUnitId, const engine::MediationAdInfo& adInfo);
    void OnRewardedAdFailedToDisplayEvent(const std::string& adUnitId, const engine::MaxErrorInfo& errorInfo,
                                          const engine::MediationAdInfo& adInfo);
    void OnRewardedAdClickedEvent(const std::string& adUnitId, const engine::MediationAdInfo& adInfo);
    void OnRewardedAdDismissedEvent(const std::string& adUnitId, const engine::MediationAdInfo& adInfo);
    void OnRewardedAdReceivedRewardEvent(const std::string& adUnitId, const engine::MaxReward& reward,
                                         const engine::MediationAdInfo& adInfo);
    void Rewarded_OnAdRevenuePaidEvent(const std::string& adUnitId, const engine::MediationAdInfo& adInfo);

protected:
    engine::MaxFullScreenKind kind() const override { return engine::MaxFullScreenKind::Rewarded; }
    std::map<std::string, float>& attempts() override { return _rewardedRetryAttempts; }
};

}  // namespace QUAV
