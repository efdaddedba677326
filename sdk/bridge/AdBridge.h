#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/async/Task.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "sdk/IAppStateChange.h"
#include "sdk/SdkDictionaries.h"
#include "sdk/SdkEnums.h"
#include "sdk/Singleton.h"
#include "sdk/WelmEventCallback.h"
#include "sdk/networks/AdUnitModule.h"

namespace QUAV {

class Init_;
class QUAV_Data;

// The game's door to ads: show, hide, load and query a unit by format and unit index. Its
// creation starts the SDK (job queue, event tables, one initialiser per network). It keeps the
// frequency-capping clocks, refuses shows with a reason (answered None and an OnShowFailed
// event), shows the no-ad notice, relays focus changes and opens the networks' debuggers on a
// touch gesture. Main thread only.
class AdBridge : public Singleton<AdBridge> {
public:
    using CappingInterval = std::function<float()>;
    using EventHandler = std::function<void(AD_NETWORK, const AdEventData&)>;

    // One table per format; the same object is handed to every initialiser.
    DictUnitCallback Callbacks;
    // The registered initialiser of each network.
    DictAdInitModule InitModules;

    static constexpr int kNoAdSortingOrder = 10000;
    static constexpr int kAddCallbackPollMs = 100;

    // The shared configuration asset.
    QUAV::QUAV_Data* QUAV_Data() const;

    void ShowAd(AD_TYPE adType, int ID, AdShowCallback callback = nullptr, bool isShowNoAd = false,
                const std::string& placement = "");
    void HideAd(AD_TYPE adType, int ID);
    // Native ads (AdBridgeNative.cpp): the first network's native views, null without its
    // initialiser or module; and a native show that places unit ID's view in `parent` between
    // the anchor fractions once the module opens it.
    DictNativeObject* getNativeObject();
    void ShowAd(engine::GameObject* parent, int ID, const std::string& placement = "unknow", float MinX = 1,
                float MinY = 1, float MaxX = 1, float MaxY = 1);
    void LoadAd(AD_TYPE adType, int ID);
    bool IsAdLoaded(AD_TYPE adType, int ID);

    void SetCappingTime(CappingInterval time, AD_TYPE adType, bool isShowStart, int ID);
    void ResetCappingTime(int ID, AD_TYPE adType);
    void ResetCappingTime(AD_TYPE adType);
    void ResetCappingTime(const std::vector<AD_TYPE>& adTypes);
    // True when the unit is free to show; `timeRemain` the seconds still to wait.
    bool checkCappingTime(float& timeRemain, AD_TYPE adType, int ID);
    bool checkCappingTime(AD_TYPE adType);
    const OrderedMap<AD_TYPE, OrderedMap<int, CappingInterval>>& CappingTimes() const { return _cappingTimes; }
    // The unit's capping interval, read safely: false (logged) when it has none or when reading
    // it fails (a malformed remote value), so callers skip the step that needed it.
    bool TryGetCappingInterval(AD_TYPE adType, int ID, float& seconds) const;
    // The clock of a unit (unset: free); null when the unit has none.
    const std::optional<LocalDateTime>* CappingClock(AD_TYPE adType, int ID) const;

    // The initialiser registered for the network, else the simulated network's.
    Init_* GetModule(AD_NETWORK ad_network);
    // The initialiser that serves the unit; throws std::out_of_range for an index beyond the list.
    Init_* GetModule(AD_TYPE adType, int ID);
    bool IsAnyUnitShowing(AD_TYPE currentAdType);
    bool isInitDone();
    void SetReload(bool isReload, const std::vector<AD_TYPE>& aD_TYPEs);
    // Adds the handler once the format's table holds the event (polled every 100 ms).
    void AddCallback(AD_TYPE aD_TYPE, AdUnitEvent adUnitState, EventHandler handler);

    engine::Canvas* topCanvas() const { return _topCanvas.Get(); }
    engine::GameObject* noAdText() const { return _noAdText.Get(); }
    int devTapCount() const { return _devTapCount; }

    void OnCreated() override;
    void Update() override;
    void OnApplicationFocus(bool hasFocus) override;

private:
    void ShowNoAd();
    void RestartFullScreenClocks();
    engine::Task<void> AddCallbackWhenReady(AD_TYPE aD_TYPE, AdUnitEvent adUnitState, EventHandler handler);
    void OpenDebugger(AD_NETWORK network);

    engine::Ref<engine::Canvas> _topCanvas;
    engine::Ref<engine::GameObject> _noAdText;
    int _devTapCount = 0;
    DictCappingTime _cappingTimeCounts;
    OrderedMap<AD_TYPE, OrderedMap<int, CappingInterval>> _cappingTimes;
};

}  // namespace QUAV
