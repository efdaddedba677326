#pragma once
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/async/Routine.h"
#include "engine/services/MobileAdsService.h"
#include "sdk/SdkDictionaries.h"
#include "sdk/networks/AdUnitModule.h"

namespace QUAV {

// What the first network's app-open, interstitial and rewarded modules share: every unit of
// the module loads at once, stays loaded (a reload after each show, a doubling wait after
// each failed load), and reports to the show callback and as ad events. The network calls
// back from where its delivery says; every callback is brought to the main thread first and
// dropped when the module is gone, so the maps, the showing flag and the stored callback are
// only touched there.
class AdmobFullScreenModule : public ::AdUnitModule {
public:
    using Ad = std::shared_ptr<engine::FullScreenAd>;

    // The loaded ad of each unit id; none until a load succeeds, none again while a new one runs.
    std::map<std::string, Ad> _unitObjs;
    // Consecutive failed loads of each unit id.
    std::map<std::string, float> _unitRetryAttemps;

    // Sets up and loads every unit of `unitIDs`; a unit id listed twice throws at its second entry.
    ::AdUnitModule* Init(Init_* ModuleSDK, AD_TYPE aD_TYPE, const std::vector<std::string>& unitIDs) override;
    void Load(int ID) override;
    bool IsLoaded(int ID) override;
    bool Show(int ID, AdShowCallback callback, const std::string& placement) override;
    void Hide(int) override { throw NotImplementedException(); }

    // Waits `delay` seconds of scaled time on the module's object, then loads the unit.
    engine::Routine waitLoadAd(float delay, int ID);

    // ---- the network's callbacks, on the main thread
    void OnAdLoadFailedEvent(const engine::AdError& error, const std::string& adUnitId);
    void OnAdDisplayedEvent(const Ad& ad, const std::string& adUnitId);
    void OnAdClickedEvent(const Ad& ad, const std::string& adUnitId);
    void OnAdDisplayFailedEvent(const Ad& ad, const engine::AdError& error, const std::string& adUnitId);
    void OnAdDismissedEvent(const Ad& ad, const std::string& adUnitId);
    void OnAdPaid(const Ad& ad, const engine::AdValue& adValue, const std::string& adUnitId);

protected:
    // The module's own words at the request start, the failed answer and the impression.
    struct Words {
        const char* loading;
        const char* failed;
        const char* impression;
    };
    virtual engine::FullScreenAdKind kind() const = 0;
    virtual Words words() const = 0;
    bool isAppOpen() const { return kind() == engine::FullScreenAdKind::AppOpen; }

    // The unit's ad, when it holds one the network can show (and, for app-open ads, fresh).
    bool HoldsShowableAd(const std::string& unitId) const;
    virtual bool Fresh(const std::string&) const { return true; }
    virtual void OnAdAccepted(const std::string&) {}
    virtual void SetUpUnit(const std::string&) {}
    void HandleLoadAnswer(const std::string& unitId, Ad ad, std::optional<engine::AdError> error);
    void Subscribe(const Ad& ad, const std::string& unitId);
    void OnRewardEarned(int ID, const AdShowCallback& callback, const std::string& unitId);
    std::string FormatName() const;
};

class AdUnitModuleAoa_Admob : public AdmobFullScreenModule {
public:
    // Until when each unit's loaded ad counts as fresh (local wall clock).
    std::map<std::string, LocalDateTime> _expireTimes;
    static constexpr double kFreshSeconds = 4 * 3600.0;

    // Also hands one reload of the unit to the job queue the first time it finds the unit's ad stale.
    bool IsLoaded(int ID) override;

    void AppOpenOnAdLoadFailedEvent(const engine::AdError& error, const std::string& adUnitId) {
        OnAdLoadFailedEvent(error, adUnitId);
    }
    void AppOpen_OnAdDisplayedEvent(const Ad& ad, const std::string& adUnitId) { OnAdDisplayedEvent(ad, adUnitId); }
    void AppOpen_OnAdClickedEvent(const Ad& ad, const std::string& adUnitId) { OnAdClickedEvent(ad, adUnitId); }
    void AppOpen_OnAdDisplayFailedEvent(const Ad& ad, const engine::AdError& error, const std::string& adUnitId) {
        OnAdDisplayFailedEvent(ad, error, adUnitId);
    }
    void OnAppOpenDismissedEvent(const Ad& ad, const std::string& adUnitId) { OnAdDismissedEvent(ad, adUnitId); }
    void Ad_OnAdPaid(const Ad& ad, const engine::AdValue& adValue, const std::string& adUnitId) {
        OnAdPaid(ad, adValue, adUnitId);
    }

protected:
    engine::FullScreenAdKind kind() const override { return engine::FullScreenAdKind::AppOpen; }
    Words words() const override;
    bool Fresh(const std::string& unitId) const override;
    void OnAdAccepted(const std::string& unitId) override;
    void SetUpUnit(const std::string& unitId) override;

private:
    // Units whose stale ad has its reload queued already.
    std::set<std::string> staleReloadQueued_;
};

class AdUnitModuleInter_Admob : public AdmobFullScreenModule {
protected:
    engine::FullScreenAdKind kind() const override { return engine::FullScreenAdKind::Interstitial; }
    Words words() const override;
};

class AdUnitModuleReward_Admob : public AdmobFullScreenModule {
protected:
    engine::FullScreenAdKind kind() const override { return engine::FullScreenAdKind::Rewarded; }
    Words words() const override;
};

}  // namespace QUAV
