#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Enum.h"
#include "engine/services/AdUnitScript.h"
#include "engine/services/ServiceStandIn.h"

namespace engine {

// The second network's record of a paid impression.
struct MediationAdInfo {
    double revenue = 0.0;       // US dollars
    std::string networkName;    // the network that served it
    std::string adUnitIdentifier;
    std::string adFormat;       // the network's own format text ("INTER")
    std::string placement;
};

// The second network's error codes, by their printable names.
ENGINE_ENUM(MaxErrorCode, int, Unspecified = -1, NoFill = 204, AdLoadFailed = -5001, NetworkTimeout = -1001,
            NoNetwork = -1009, FullscreenAdNotReady = -24)
ENGINE_ENUM(MaxAdLoadState, int, AdLoadNotAttempted = 0, AdLoaded = 1, FailedToLoad = 2)
ENGINE_ENUM(MaxFullScreenKind, int, AppOpen = 0, Interstitial = 1, Rewarded = 2)
ENGINE_ENUM(MaxViewKind, int, Banner = 0, MRec = 1)
// The network's nine screen positions of a banner or an MREC.
ENGINE_ENUM(MaxAdPosition, int, TopLeft = 0, TopCenter = 1, TopRight = 2, Centered = 3, CenterLeft = 4,
            CenterRight = 5, BottomLeft = 6, BottomCenter = 7, BottomRight = 8)

// One mediated network's answer within a waterfall.
struct MaxNetworkResponse {
    std::string MediatedNetworkName;
    MaxAdLoadState AdLoadState = MaxAdLoadState::AdLoadNotAttempted;
    std::optional<std::string> Error;
};

// The networks a load tried, in order.
struct MaxWaterfall {
    std::string Name;
    std::string TestName;
    std::vector<MaxNetworkResponse> NetworkResponses;
};

struct MaxErrorInfo {
    MaxErrorCode Code = MaxErrorCode::Unspecified;
    std::string Message;
    std::optional<MaxWaterfall> WaterfallInfo;
};

struct MaxReward {
    std::string Label;
    int Amount = 0;
};

// A subscriber of one full-screen format's hub; every event carries the unit id. Empty
// handlers are skipped.
struct MaxFullScreenListener {
    using Info = std::function<void(const std::string&, const MediationAdInfo&)>;
    Info Loaded;
    std::function<void(const std::string&, const MaxErrorInfo&)> LoadFailed;
    Info Displayed;
    std::function<void(const std::string&, const MaxErrorInfo&, const MediationAdInfo&)> DisplayFailed;
    Info Clicked;
    Info Hidden;
    Info RevenuePaid;
    std::function<void(const std::string&, const MaxReward&, const MediationAdInfo&)> ReceivedReward;  // rewarded only
};

// A subscriber of the banner or the MREC views.
struct MaxViewListener {
    using Info = std::function<void(const std::string&, const MediationAdInfo&)>;
    Info Loaded;
    std::function<void(const std::string&, const MaxErrorInfo&)> LoadFailed;
    Info Clicked;
    Info RevenuePaid;
    Info Expanded;  // MREC only
    Info Collapsed; // MREC only
};

// What the stand-in knows of one banner or MREC view.
struct MaxViewState {
    int created = 0;  // every creation counts
    std::optional<MaxAdPosition> position;   // none for a view created at a point
    float xDp = 0.f, yDp = 0.f;              // a view created at a point
    bool visible = false;
    std::optional<float> widthDp;            // none: the network's width
    std::optional<std::array<float, 4>> color;  // rgba
    bool autoRefresh = false;
    int loads = 0;
};

// Stand-in of the second ad network: recorded setters (the SDK key is kept but never
// journaled or logged), InitializeSdk answering with its initialised event by the delivery
// mode, an IsInitialized flag that tests may also set on their own, the mediation debugger and
// the screen density; the full-screen hubs (app-open, interstitial, rewarded), the banner and
// MREC views with their auto-refresh (a reload every refreshSeconds of unscaled time), all
// answering as the "units" scripts of the "max" section say. Callers are on the main thread;
// events come where the delivery mode says.
class MediationSdkService final : public EngineModule, public ServiceStandIn {
public:
    explicit MediationSdkService(Engine& engine);
    static MediationSdkService& Current() { return Engine::Current().Module<MediationSdkService>(); }

    void SetVerboseLogging(bool enabled);
    void SetHasUserConsent(bool consent);
    void SetDoNotSell(bool doNotSell);
    void SetSdkKey(const std::string& key);
    void InitializeSdk();
    bool IsInitialized() const {
        int forced = forcedInitialized_.load();
        return forced < 0 ? initialized_.load() : forced == 1;
    }
    void ShowMediationDebugger();
    // Pixels per inch of the screen.
    float GetScreenDensity() const;

    // Raised when the start-up ends (set IsInitialized first). Subscribe on the main thread
    // before InitializeSdk; the handlers run where the delivery mode says.
    void AddSdkInitializedListener(std::function<void()> fn);

    // ---- full-screen hubs
    void AddFullScreenListener(MaxFullScreenKind kind, MaxFullScreenListener listener);
    void LoadFullScreen(MaxFullScreenKind kind, const std::string& unitId);
    bool IsFullScreenReady(MaxFullScreenKind kind, const std::string& unitId) const;
    void ShowFullScreen(MaxFullScreenKind kind, const std::string& unitId);

    // ---- banners and MRECs
    void AddViewListener(MaxViewKind kind, MaxViewListener listener);
    void CreateBanner(const std::string& unitId, MaxAdPosition position);
    void SetBannerBackgroundColor(const std::string& unitId, float r, float g, float b, float a);
    void StartBannerAutoRefresh(const std::string& unitId) { SetAutoRefresh(MaxViewKind::Banner, unitId, true); }
    void SetBannerWidth(const std::string& unitId, float widthDp);
    void LoadBanner(const std::string& unitId) { LoadView(MaxViewKind::Banner, unitId); }
    void ShowBanner(const std::string& unitId) { SetVisible(MaxViewKind::Banner, unitId, true); }
    void HideBanner(const std::string& unitId) { SetVisible(MaxViewKind::Banner, unitId, false); }
    void CreateMRec(const std::string& unitId, MaxAdPosition position);
    void CreateMRec(const std::string& unitId, float xDp, float yDp);
    void LoadMRec(const std::string& unitId) { LoadView(MaxViewKind::MRec, unitId); }
    void ShowMRec(const std::string& unitId) { SetVisible(MaxViewKind::MRec, unitId, true); }
    void HideMRec(const std::string& unitId) { SetVisible(MaxViewKind::MRec, unitId, false); }
    void StartMRecAutoRefresh(const std::string& unitId) { SetAutoRefresh(MaxViewKind::MRec, unitId, true); }
    void StopMRecAutoRefresh(const std::string& unitId) { SetAutoRefresh(MaxViewKind::MRec, unitId, false); }

    // ---- scripts and readers (tests)
    AdUnitScript& units() { return units_; }
    static AdUnitScriptRules UnitRules();
    void SetRefreshSeconds(double seconds) { refreshSeconds_ = seconds; }
    double refreshSeconds() const { return refreshSeconds_; }
    // The view's state; an empty one when the unit never had a view.
    MaxViewState View(MaxViewKind kind, const std::string& unitId) const;
    std::map<std::string, MaxViewState> Views(MaxViewKind kind) const;
    // Raise one event as the network would, for cases a script does not reach (an id no
    // module holds, a hide without a display, a reward after the hide).
    void RaiseFullScreen(MaxFullScreenKind kind, const std::string& event, const std::string& unitId);
    void RaiseView(MaxViewKind kind, const std::string& event, const std::string& unitId);
    // The record of an ad of the unit, as the network reports it.
    static MediationAdInfo AdInfoOf(const std::string& format, const std::string& unitId, double revenue = 0.0);
    static const char* FormatText(MaxFullScreenKind kind);
    static const char* FormatText(MaxViewKind kind);
    // The error of a failed load or show, from the script or the network's own words.
    static MaxErrorInfo ErrorOf(AdLoadAnswer answer, const AdScriptError& scripted);
    void SetInitialized(bool initialized) { initialized_.store(initialized); }
    // IsInitialized answers `value` whatever the event did; none: the event decides again.
    void ForceInitialized(std::optional<bool> value) { forcedInitialized_.store(value ? (*value ? 1 : 0) : -1); }
    bool verboseLogging() const { return verbose_; }
    bool hasUserConsent() const { return consent_; }
    bool doNotSell() const { return doNotSell_; }
    const std::string& sdkKey() const { return key_; }
    int debuggerShown() const { return debuggerShown_; }

private:
    std::atomic<bool> initialized_{false};
    std::atomic<int> forcedInitialized_{-1};
    bool verbose_ = false, consent_ = false, doNotSell_ = false;
    std::string key_;
    int debuggerShown_ = 0;
    std::mutex listenersMutex_;
    std::vector<std::function<void()>> listeners_;

    void LoadView(MaxViewKind kind, const std::string& unitId);
    void SetVisible(MaxViewKind kind, const std::string& unitId, bool visible);
    void SetAutoRefresh(MaxViewKind kind, const std::string& unitId, bool on);
    void RefreshDue(MaxViewKind kind, const std::string& unitId, int generation);
    void PlayShow(MaxFullScreenKind kind, const std::string& unitId, const AdShowScript& script);
    std::vector<MaxFullScreenListener> FullScreenListeners(MaxFullScreenKind kind);
    std::vector<MaxViewListener> ViewListeners(MaxViewKind kind);

    AdUnitScript units_;
    double refreshSeconds_ = 30.0;
    // Guards the hubs' and views' state and their subscribers.
    mutable std::mutex stateMutex_;
    std::map<std::string, bool> ready_[3];
    std::vector<MaxFullScreenListener> fullScreenListeners_[3];
    std::map<std::string, MaxViewState> views_[2];
    std::map<std::string, int> refreshGeneration_[2];
    std::vector<MaxViewListener> viewListeners_[2];
};

}  // namespace engine
