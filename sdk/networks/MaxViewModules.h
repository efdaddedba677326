#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Vector2.h"
#include "sdk/networks/MaxFullScreenModules.h"

namespace QUAV {

// The network's screen position for a configured one; Custom, which the network has no
// counterpart for, is TopCenter (logged).
engine::MaxAdPosition MaxPositionOf(BannerPosition position);

class AdUnitModuleBanner_Max : public MaxAdUnitModule {
public:
    std::map<std::string, float> _bannerRetryAttempts;
    // The unit should be on screen.
    std::map<std::string, bool> isBannerCurrentlyShows;

    ::AdUnitModule* Init(Init_* ModuleSDK, AD_TYPE aD_TYPE, const std::vector<std::string>& unitIDs) override;
    void Initialize();
    // Creates the unit's banner (transparent white, auto-refresh without banner capping, the
    // adaptive width), then loads it.
    void CreateBanner(int ID);
    void Load(int ID) override;
    // The SDK's initialisation, for any index.
    bool IsLoaded(int ID) override;
    bool Show(int ID, AdShowCallback callback, const std::string& placement) override;
    void Hide(int ID) override;

    void OnBannerAdLoadedEvent(const std::string& adUnitId, const engine::MediationAdInfo& adInfo);
    void OnBannerAdFailedEvent(const std::string& adUnitId, const engine::MaxErrorInfo& errorInfo);
    void OnBannerAdClickedEvent(const std::string& adUnitId, const engine::MediationAdInfo& adInfo);
    void Banner_OnAdRevenuePaidEvent(const std::string& adUnitId, const engine::MediationAdInfo& adInfo);

    // The width to set for a unit of `sizeX` on a screen `screenWidthPx` wide at `density`;
    // none leaves the network's width (a Size x of 0 or less or a density of 0 or less is
    // logged).
    static std::optional<float> AdaptiveWidth(float sizeX, int screenWidthPx, float density, const std::string& unitId);
    // The summary of a waterfall's last response, as one line.
    static std::string WaterfallSummary(const engine::MaxErrorInfo& errorInfo);
};

class AdUnitModuleMrecs_Max : public MaxAdUnitModule {
public:
    std::map<std::string, float> _bannerRetryAttempts;
    std::map<std::string, bool> _isBannerCurrentlyShows;
    // The unit has loaded at least once.
    std::map<std::string, bool> _isBannerLoaded;

    ::AdUnitModule* Init(Init_* ModuleSDK, AD_TYPE aD_TYPE, const std::vector<std::string>& unitIDs) override;
    void Initialize();
    // Creates the unit's MREC again and loads it.
    void Load(int ID) override;
    bool IsLoaded(int ID) override;
    bool Show(int ID, AdShowCallback callback, const std::string& placement) override;
    void Hide(int ID) override;
    void Reload(const std::string& unitId) { Sdk().LoadMRec(unitId); }
    // Waits `seconds` of scaled time, then loads the unit.
    engine::Routine waitReLoad(std::string unitId, float seconds);

    void OnMRecAdLoadedEvent(const std::string& adUnitId, const engine::MediationAdInfo& adInfo);
    void OnMRecAdLoadFailedEvent(const std::string& adUnitId, const engine::MaxErrorInfo& errorInfo);
    void OnMRecAdClickedEvent(const std::string& adUnitId, const engine::MediationAdInfo& adInfo);
    void MRec_OnAdRevenuePaidEvent(const std::string& adUnitId, const engine::MediationAdInfo& adInfo);
    void OnMRecAdExpandedEvent(const std::string& adUnitId, const engine::MediationAdInfo& adInfo);
    void OnMRecAdCollapsedEvent(const std::string& adUnitId, const engine::MediationAdInfo& adInfo);

    // The top-left corner in dp of a 300 x 250 MREC centred at `percent` of the screen; a dpi of
    // 0 or less counts as 160 (logged).
    static engine::Vector2 CustomPoint(engine::Vector2 percent, int screenW, int screenH, float dpi);

private:
    void CreateMRec(int ID);
    // Queues waitReLoad after the unit's capping interval, when there is one above 0.
    void QueueCappingReload(int ID, const std::string& unitId);
};

}  // namespace QUAV
