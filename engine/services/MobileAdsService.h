#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Enum.h"
#include "engine/services/AdUnitScript.h"
#include "engine/services/BannerPlacement.h"
#include "engine/services/ServiceStandIn.h"

namespace engine {

ENGINE_ENUM(AdapterState, int, NotReady = 0, Ready = 1)

struct AdapterStatus {
    AdapterState InitializationState = AdapterState::Ready;
    std::string Description;
};

// What the first ad network reports when its start-up ends: its mediation adapters in order.
struct InitializationStatus {
    std::vector<std::pair<std::string, AdapterStatus>> adapters;
    const std::vector<std::pair<std::string, AdapterStatus>>& getAdapterStatusMap() const { return adapters; }
};

// What an ad of the first network was paid: micros of the currency and its code.
struct AdValue {
    int64_t micros = 0;
    std::string currencyCode;
};

struct AdInspectorError {
    std::string Message;
};

// One consent value handed to a mediation adapter.
struct AdapterConsentSetting {
    std::string adapter;
    std::string setting;  // "GdprConsent", "CcpaStatus", "ConsentStatus"
    bool value = false;
    std::string consentStringVersion;  // GdprConsent only
};

// The full-screen kinds of the first network.
ENGINE_ENUM(FullScreenAdKind, int, AppOpen = 0, Interstitial = 1, Rewarded = 2)

// A load or display error of the first network.
struct AdError {
    int code = 0;
    std::string message;
};

// What a load asks for: text extras.
struct AdRequest {
    std::vector<std::pair<std::string, std::string>> extras;
};

// What a rewarded ad gives.
struct AdReward {
    std::string type;
    double amount = 0.0;
};

// One event of an ad: subscribe on the main thread; it is raised where the delivery mode
// says (the worker under "worker"), so handlers must bring themselves to the main thread.
template <class... Args>
class AdEventHandlers {
public:
    void Add(std::function<void(Args...)> fn) {
        std::lock_guard lock(mutex_);
        handlers_.push_back(std::move(fn));
    }
    void Raise(Args... args) const {
        std::vector<std::function<void(Args...)>> copy;
        {
            std::lock_guard lock(mutex_);
            copy = handlers_;
        }
        for (auto& fn : copy)
            if (fn) fn(args...);
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void(Args...)>> handlers_;
};

class MobileAdsService;
class BannerView;
struct AdSize;
class NativeAds;
class NativeAdLoader;

// A loaded full-screen ad of the first network. It can be shown once; once shown, failed or
// destroyed it cannot be shown again. A destroyed ad raises nothing more.
class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
public:
    FullScreenAd(MobileAdsService& service, FullScreenAdKind kind, std::string unitId, int serial);

    FullScreenAdKind kind() const { return kind_; }
    const std::string& unitId() const { return unitId_; }
    int serial() const { return serial_; }
    bool CanShowAd() const;
    bool destroyed() const;
    // Shows the ad; the rewarded kind takes the reward callback.
    void Show();
    void Show(std::function<void(AdReward)> onReward);
    void Destroy();
    std::string GetResponseInfo() const;

    AdEventHandlers<AdValue> OnAdPaid;
    AdEventHandlers<> OnAdImpressionRecorded;
    AdEventHandlers<> OnAdClicked;
    AdEventHandlers<> OnAdFullScreenContentOpened;
    AdEventHandlers<> OnAdFullScreenContentClosed;
    AdEventHandlers<AdError> OnAdFullScreenContentFailed;

private:
    friend class MobileAdsService;
    enum class Phase { Loaded, Shown, Failed };
    MobileAdsService& service_;
    const FullScreenAdKind kind_;
    const std::string unitId_;
    const int serial_;
    mutable std::mutex mutex_;
    Phase phase_ = Phase::Loaded;
    bool destroyed_ = false;
    std::function<void(AdReward)> onReward_;
};

using FullScreenAdLoaded = std::function<void(std::shared_ptr<FullScreenAd> ad, std::optional<AdError> error)>;

// Stand-in of the first ad network: Initialize answers with the adapter map by the delivery
// mode; the adapters' consent setters are recorded; the ad inspector opens and is closed by
// the test; full-screen ads and banner views load and show as the unit scripts say (a banner
// unit's "shows" are what each loaded ad does; default: its impression). Calls are made on the main
// thread; the journal (the "admob" section of the service journal) holds the start-up, the
// loads, shows, destroys, rewards and the uses of destroyed ads.
class MobileAdsService final : public EngineModule, public ServiceStandIn {
public:
    static constexpr const char* kFirstAdapter = "MediationAdapterOne";
    static constexpr const char* kSecondAdapter = "MediationAdapterTwo";

    explicit MobileAdsService(Engine& engine);
    ~MobileAdsService() override;
    static MobileAdsService& Current() { return Engine::Current().Module<MobileAdsService>(); }

    void Initialize(std::function<void(InitializationStatus)> onDone);
    void SetGdprConsent(const std::string& adapter, bool consent, const std::string& consentStringVersion);
    void SetCcpaStatus(const std::string& adapter, bool status);
    void SetConsentStatus(const std::string& adapter, bool status);
    void OpenAdInspector(std::function<void(std::optional<AdInspectorError>)> onClosed);

    // Loads a full-screen ad for the unit: the answer (an ad, an error, or neither) comes by the
    // delivery mode, as the unit's script says (default: an ad). Main thread.
    void LoadFullScreenAd(FullScreenAdKind kind, const std::string& unitId, const AdRequest& request,
                          FullScreenAdLoaded onLoaded);

    // Banner views (MobileAdsBanner.h): made at a fixed place or at a point in density-
    // independent units from the top-left corner. Main thread.
    std::shared_ptr<BannerView> CreateBannerView(const std::string& unitId, AdSize size, BannerAdPosition position);
    std::shared_ptr<BannerView> CreateBannerView(const std::string& unitId, AdSize size, int xDp, int yDp);
    // A native-ad loader of the unit; its scripts, readers and triggers (MobileAdsNative.h).
    std::shared_ptr<NativeAdLoader> CreateNativeAdLoader(const std::string& unitId);
    NativeAds& native();

    // The network's error codes.
    static constexpr int kNetworkError = 2;
    static constexpr int kNoFill = 3;

    // ---- scripts and readers (tests)
    void SetAdapters(std::vector<std::pair<std::string, AdapterStatus>> adapters) { adapters_ = std::move(adapters); }
    const std::vector<AdapterConsentSetting>& ConsentSettings() const { return consents_; }
    bool adInspectorOpen() const { return inspectorOpen_; }
    // The user closes the inspector; its callback gets `error` by the delivery mode.
    void CloseAdInspector(std::optional<AdInspectorError> error = std::nullopt);

    // Load and show scripts per unit id (the "units" of the section).
    AdUnitScript& unitScript() { return units_; }
    static AdUnitScriptRules UnitRules();
    // What the user or the network does now to the ad on screen (or the last one that was, so a
    // reward can come after the close); false when no ad has opened yet.
    bool TriggerClick();
    bool TriggerPaid(int64_t micros, const std::string& currency = "USD");
    bool TriggerImpression();
    bool TriggerReward(const std::string& type = "reward", double amount = 1.0);
    bool TriggerClose();
    std::shared_ptr<FullScreenAd> adOnScreen() const;
    // Shows of destroyed ads and events asked of destroyed ads, each logged as an error.
    int destroyedAdUses() const;
    // The banner views made for the unit, oldest first.
    std::vector<std::shared_ptr<BannerView>> BannerViews(const std::string& unitId) const;
    // What the user or the network does now to the unit's newest live banner view; false when
    // it has none.
    bool TriggerBanner(const std::string& unitId, AdShowAction action, double value = 0.0,
                       const std::string& currency = {});

private:
    friend class FullScreenAd;
    friend class BannerView;
    std::shared_ptr<BannerView> MakeBannerView(const std::string& unitId, AdSize size,
                                               std::optional<BannerAdPosition> position, int xDp, int yDp);
    void LoadBanner(const std::shared_ptr<BannerView>& view, const AdRequest& request);
    void SetBannerVisible(BannerView& view, bool visible);
    void RaiseBanner(BannerView& view, AdShowAction action, double value, const std::string& currency);
    friend class NativeAds;
    void ShowAd(const std::shared_ptr<FullScreenAd>& ad);
    // Runs `fn` where an answer runs now: on the worker under "worker", else here.
    void RunAsAnswer(std::function<void()> fn);
    // Runs `fn` as an answer at `dueUnscaled` (inline when due now and the mode is "inline").
    void RunAt(double dueUnscaled, std::function<void()> fn);
    void PlayAction(const std::shared_ptr<FullScreenAd>& ad, const AdTimedAction& action);
    // An event asked of a destroyed ad: logged as an error and counted; true when so.
    bool RefuseDestroyed(const FullScreenAd& ad, const char* what);
    void Raise(const std::shared_ptr<FullScreenAd>& ad, AdShowAction action, double value = 0.0,
               const std::string& text = {});
    bool Trigger(AdShowAction action, double value = 0.0, const std::string& text = {});

    AdUnitScript units_;
    mutable std::mutex screenMutex_;
    std::shared_ptr<FullScreenAd> onScreen_;
    std::shared_ptr<FullScreenAd> lastOpened_;
    std::atomic<int> destroyedUses_{0};
    std::atomic<int> serials_{0};
    std::vector<std::pair<std::string, AdapterStatus>> adapters_;
    std::vector<AdapterConsentSetting> consents_;
    bool inspectorOpen_ = false;
    std::function<void(std::optional<AdInspectorError>)> inspectorClosed_;
    mutable std::mutex bannerMutex_;
    std::map<std::string, std::vector<std::shared_ptr<BannerView>>> bannerViews_;
    std::unique_ptr<NativeAds> native_;
};

}  // namespace engine
