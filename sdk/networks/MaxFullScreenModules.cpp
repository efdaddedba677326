/*
 * Drives app-open, interstitial and rewarded ads through the mediation service. Each module's Init
 * registers one listener whose handlers reach the main thread through Marshalled. A handler first
 * turns the unit id into an index with CallbackIndex, then raises the event for the tables and,
 * where the show's caller is concerned, answers it with InvokeCallback. A failed load leads to a
 * delayed Load whose wait comes from a per-unit count of failures, and a closed ad leads to a new
 * Load at once, so a unit moves between loading and showing. The listener has to be registered
 * before the loads start.
 */
#include "sdk/networks/MaxFullScreenModules.h"

#include <fmt/format.h>

#include "engine/async/Waits.h"
#include "engine/core/Log.h"
#include "sdk/CONSTANT.h"
#include "sdk/MainThreadJobQueue.h"
#include "sdk/QUAV_Data.h"
#include "sdk/WelmEventCallback.h"
#include "sdk/networks/Init_.h"
#include "sdk/tracking/TrackingDefault.h"

namespace QUAV {

// Module classes are found by these names, built from the format and the network in
// Init_::ModuleClassName. Renaming a concrete class's string leaves its format without a module on
// this network.
ENGINE_REGISTER_TYPE(MaxAdUnitModule, ::AdUnitModule, "QUAV.MaxAdUnitModule");
ENGINE_REGISTER_TYPE(MaxFullScreenModule, MaxAdUnitModule, "QUAV.MaxFullScreenModule");
ENGINE_REGISTER_TYPE(AdUnitModuleAoa_Max, MaxFullScreenModule, "QUAV.AdUnitModuleAoa_Max");
ENGINE_REGISTER_TYPE(AdUnitModuleInter_Max, MaxFullScreenModule, "QUAV.AdUnitModuleInter_Max");
ENGINE_REGISTER_TYPE(AdUnitmoduleReward_Max, MaxFullScreenModule, "QUAV.AdUnitmoduleReward_Max");

using engine::EnumName;
using engine::Log;
using engine::MaxErrorInfo;
using engine::MediationAdInfo;

namespace {
const std::string kPrefix = CONSTANT::Prefix;
// Seconds between the close event and the Closed answer of the interstitial and rewarded units.
constexpr float kCloseDelay = 0.2f;
}  // namespace

// ---------------------------------------------------------------- shared

engine::Routine MaxAdUnitModule::waitLoad(int ID, float delay) {
    co_await engine::WaitForSeconds(delay);
    Load(ID);
}

engine::Routine MaxAdUnitModule::delayCallAction(float delay, std::function<void()> action) {
    co_await engine::WaitForSeconds(delay);
    if (action) action();
}

// Returns the unit's index, or -1 when the callback must be ignored, either because it came on
// another thread or because the id is not one of this module's. The handlers test for this before
// they touch any state.
int MaxAdUnitModule::CallbackIndex(const std::string& unitId, const char* handler) const {
    if (!engine::Engine::Current().IsMainThread()) {
        // Callbacks are marshalled before they get here; one that is not must not touch the module.
        Log::Error("{}==> {} ran off the main thread; the callback is dropped <==", kPrefix, handler);
        return -1;
    }
    const int index = IndexOf(unitId);
    if (index < 0)
        Log::Warning("{}==> {}: unit {} is not one of the {} units; the callback is dropped <==", kPrefix, handler,
                     unitId, EnumName(_adFomart));
    return index;
}

// Retrying is the default: with no initialiser, no configuration or no entry for the format the
// answer is true, and only a stored false turns it off.
bool MaxAdUnitModule::KeepTryReload() const {
    QUAV::QUAV_Data* data = _moduleSDK ? _moduleSDK->QUAV_Data() : nullptr;
    const bool* keep = data ? data->KeepTryReload.Find(_adFomart) : nullptr;
    return !keep || *keep;
}

// What `what` holds depends on the event: the load and show failures carry the error's message,
// the other events raised here carry the MediationAdInfo. A reader of the std::any has to pick the
// type by the event.
AdEventData MaxAdUnitModule::Data(const std::string& unitId, std::any what) const {
    return {unitId, std::move(what), PlacementEntry(_placement)};
}

void MaxAdUnitModule::Raise(AdUnitEvent e, const std::string& unitId, std::any what) {
    moduleSDK()->EventCallback(_adFomart, e, Data(unitId, std::move(what)));
}

// The wait is started by a queued job, so the delay counts from the moment that job runs. The Ref
// drops the retry if the module is gone by then.
void MaxAdUnitModule::QueueWaitLoad(int ID, float delay) {
    engine::Ref<MaxAdUnitModule> self(this);
    MainThreadJobQueue::wkr()->AddJob([self, ID, delay] {
        if (MaxAdUnitModule* me = self.Get()) me->StartCoroutine(me->waitLoad(ID, delay));
    });
}

// An index that fails CheckID is ignored without a log line. The result comes back later through
// the listener as Loaded or LoadFailed.
void MaxFullScreenModule::Load(int ID) {
    if (!CheckID(ID)) return;
    const std::string unitId = UnitIdAt(ID);
    Log::Info(kPrefix + fmt::format("==>Start load {} {} <==", EnumName(_adFomart), unitId));
    Sdk().LoadFullScreen(kind(), unitId);
}

void MaxFullScreenModule::LoadAll(const std::vector<std::string>& unitIDs) {
    for (const std::string& id : unitIDs) {
        // Zeroed before the load is started, so the first failure counts as 1.
        attempts()[id] = 0.f;
        Load(IndexOf(id));
    }
}

// The qualified name calls the base's own Show and not the override, which would call back into
// here without end. A false answer makes the subclasses stop before they reach the service.
bool MaxFullScreenModule::ShowThroughBase(int ID, AdShowCallback callback, const std::string& placement) {
    return ::AdUnitModule::Show(ID, std::move(callback), placement);
}

namespace {

void LogInit(AD_TYPE format) { Log::Info("==> {} Ad {} init! <==", kPrefix, EnumName(format)); }

}  // namespace

// ---------------------------------------------------------------- app-open

::AdUnitModule* AdUnitModuleAoa_Max::Init(Init_* ModuleSDK, AD_TYPE aD_TYPE, const std::vector<std::string>& unitIDs) {
    ::AdUnitModule::Init(ModuleSDK, aD_TYPE, unitIDs);
    Initialize();
    getIDs(unitIDs);
    return this;
}

void AdUnitModuleAoa_Max::Initialize() {
    LogInit(_adFomart);
    // Marshalled keeps only a Ref to the module, so the service may hold this listener longer than
    // the module lives; calls that come later are dropped.
    engine::MaxFullScreenListener l;
    l.Loaded = Marshalled(this, &AdUnitModuleAoa_Max::AppOpen_OnAdLoadedEvent);
    l.LoadFailed = Marshalled(this, &AdUnitModuleAoa_Max::AppOpenOnAdLoadFailedEvent);
    l.Displayed = Marshalled(this, &AdUnitModuleAoa_Max::AppOpen_OnAdDisplayedEvent);
    l.DisplayFailed = Marshalled(this, &AdUnitModuleAoa_Max::AppOpen_OnAdDisplayFailedEvent);
    l.Clicked = Marshalled(this, &AdUnitModuleAoa_Max::AppOpen_OnAdClickedEvent);
    l.Hidden = Marshalled(this, &AdUnitModuleAoa_Max::OnAppOpenDismissedEvent);
    l.RevenuePaid = Marshalled(this, &AdUnitModuleAoa_Max::AppOpen_OnAdRevenuePaidEvent);
    Sdk().AddFullScreenListener(kind(), std::move(l));
}

// CheckID stands first, so UnitIdAt is not asked for an index that failed the check.
bool AdUnitModuleAoa_Max::IsLoaded(int ID) { return CheckID(ID) && Sdk().IsFullScreenReady(kind(), UnitIdAt(ID)); }

bool AdUnitModuleAoa_Max::Show(int ID, AdShowCallback callback, const std::string&) {
    // The app-open unit hands the base no placement.
    if (!ShowThroughBase(ID, std::move(callback), "")) return false;
    Sdk().ShowFullScreen(kind(), UnitIdAt(ID));
    return true;
}

void AdUnitModuleAoa_Max::AppOpen_OnAdLoadedEvent(const std::string& adUnitId, const MediationAdInfo& adInfo) {
    if (CallbackIndex(adUnitId, "AppOpen_OnAdLoadedEvent") < 0) return;
    Log::Info("{}==>Load ad {} success! <==", kPrefix, adUnitId);
    Raise(AdUnitEvent::OnLoaded, adUnitId, adInfo);
    // Ends a run of failures. Two failed loads bring the count to 1 and then 2; after this success
    // the next failure starts again at 1.
    _AoaRetryAttemps[adUnitId] = 0.f;
}

void AdUnitModuleAoa_Max::AppOpenOnAdLoadFailedEvent(const std::string& adUnitId, const MaxErrorInfo& errorInfo) {
    const int index = CallbackIndex(adUnitId, "AppOpenOnAdLoadFailedEvent");
    if (index < 0) return;
    Log::Error("{}==>Load ad {}  failed, code: {} <==", kPrefix, adUnitId, EnumName(errorInfo.Code));
    Raise(AdUnitEvent::OnLoadFailed, adUnitId, errorInfo.Message);
    // Raised before the delay is worked out, so the first failure asks for the delay of attempt 1.
    // This retry does not consult KeepTryReload, unlike the interstitial's.
    const float n = (_AoaRetryAttemps[adUnitId] += 1.f);
    QueueWaitLoad(index, LoadRetryBackoff::DelaySeconds(static_cast<int>(n)));
}

void AdUnitModuleAoa_Max::AppOpen_OnAdDisplayedEvent(const std::string& adUnitId, const MediationAdInfo& adInfo) {
    const int index = CallbackIndex(adUnitId, "AppOpen_OnAdDisplayedEvent");
    if (index < 0) return;
    Log::Info("{}==>Show ad {}  success! <==", kPrefix, adUnitId);
    Raise(AdUnitEvent::OnShowed, adUnitId, adInfo);
    // For app-open units the flag follows the service's events alone: set here, cleared on
    // dismissal, and not touched by Show.
    _isUnitShowed = true;
    InvokeCallback(index, AdUnitState::Open);
}

void AdUnitModuleAoa_Max::AppOpen_OnAdDisplayFailedEvent(const std::string& adUnitId, const MaxErrorInfo& errorInfo,
                                                         const MediationAdInfo&) {
    const int index = CallbackIndex(adUnitId, "AppOpen_OnAdDisplayFailedEvent");
    if (index < 0) return;
    Log::Error("{}==>show ad {} failed, code: {} <==", kPrefix, adUnitId, EnumName(errorInfo.Code));
    Raise(AdUnitEvent::OnShowFailed, adUnitId, errorInfo.Message);
    // The caller is told that its show was interrupted before the unit loads again. This load
    // starts at once, with no back-off and no change to the failure count.
    InvokeCallback(index, AdUnitState::Interupt);
    Load(index);
}

void AdUnitModuleAoa_Max::AppOpen_OnAdClickedEvent(const std::string& adUnitId, const MediationAdInfo& adInfo) {
    const int index = CallbackIndex(adUnitId, "AppOpen_OnAdClickedEvent");
    if (index < 0) return;
    Log::Info("{}==>Click ad {} success! <==", kPrefix, adUnitId);
    Raise(AdUnitEvent::OnClick, adUnitId, adInfo);
    InvokeCallback(index, AdUnitState::Click);
}

void AdUnitModuleAoa_Max::OnAppOpenDismissedEvent(const std::string& adUnitId, const MediationAdInfo& adInfo) {
    const int index = CallbackIndex(adUnitId, "OnAppOpenDismissedEvent");
    if (index < 0) return;
    Log::Info("{}==> ad {} close! <==", kPrefix, adUnitId);
    Raise(AdUnitEvent::OnClosed, adUnitId, adInfo);
    // Cleared before the Closed answer, so a callback that looks at the flag no longer finds an ad
    // on screen.
    _isUnitShowed = false;
    InvokeCallback(index, AdUnitState::Closed);
    Load(index);
}

void AdUnitModuleAoa_Max::AppOpen_OnAdRevenuePaidEvent(const std::string& adUnitId, const MediationAdInfo& adInfo) {
    if (CallbackIndex(adUnitId, "AppOpen_OnAdRevenuePaidEvent") < 0) return;
    Log::Info("{}==> ad {} paid! <==", kPrefix, adUnitId);
    Raise(AdUnitEvent::OnPaid, adUnitId, adInfo);
    // Revenue goes two ways: the OnPaid event for the tables and this direct call for tracking.
    // The show's callback hears nothing of it.
    TrackingDefault::CheckMaxRev(adInfo);
}

// ---------------------------------------------------------------- interstitial

::AdUnitModule* AdUnitModuleInter_Max::Init(Init_* ModuleSDK, AD_TYPE aD_TYPE, const std::vector<std::string>& unitIDs) {
    ::AdUnitModule::Init(ModuleSDK, aD_TYPE, unitIDs);
    // The listener must be in place before LoadAll, or the answer to the first load could arrive
    // with no handler.
    Initialize();
    LoadAll(unitIDs);
    return this;
}

void AdUnitModuleInter_Max::Initialize() {
    LogInit(_adFomart);
    engine::MaxFullScreenListener l;
    l.Loaded = Marshalled(this, &AdUnitModuleInter_Max::OnInterstitialLoadedEvent);
    l.LoadFailed = Marshalled(this, &AdUnitModuleInter_Max::OnInterstitialFailedEvent);
    l.Displayed = Marshalled(this, &AdUnitModuleInter_Max::Interstitial_OnAdDisplayedEvent);
    l.DisplayFailed = Marshalled(this, &AdUnitModuleInter_Max::InterstitialFailedToDisplayEvent);
    l.Clicked = Marshalled(this, &AdUnitModuleInter_Max::Interstitial_OnAdClickedEvent);
    l.Hidden = Marshalled(this, &AdUnitModuleInter_Max::OnInterstitialDismissedEvent);
    l.RevenuePaid = Marshalled(this, &AdUnitModuleInter_Max::Interstitial_OnAdRevenuePaidEvent);
    Sdk().AddFullScreenListener(kind(), std::move(l));
}

bool AdUnitModuleInter_Max::IsLoaded(int ID) {
    // The tests run from cheap to specific: a bad index or a service that is not initialised gives
    // false before the unit itself is asked about.
    return CheckID(ID) && Sdk().IsInitialized() && Sdk().IsFullScreenReady(kind(), UnitIdAt(ID));
}

bool AdUnitModuleInter_Max::Show(int ID, AdShowCallback callback, const std::string& placement) {
    if (!ShowThroughBase(ID, std::move(callback), placement)) return false;
    // Set from the unit's readiness before the service confirms anything. The Displayed event sets
    // it to true later, and a failed display or a dismissal clears it.
    _isUnitShowed = IsLoaded(ID);
    Sdk().ShowFullScreen(kind(), UnitIdAt(ID));
    return true;
}

void AdUnitModuleInter_Max::Hide(int ID) {
    // A bad index returns quietly; a valid one throws, since hiding is not supported for this
    // format.
    if (CheckID(ID)) throw NotImplementedException();
}

void AdUnitModuleInter_Max::OnInterstitialLoadedEvent(const std::string& adUnitId, const MediationAdInfo& adInfo) {
    if (CallbackIndex(adUnitId, "OnInterstitialLoadedEvent") < 0) return;
    Log::Info("{}==> Interstitial loaded <==", kPrefix);
    Raise(AdUnitEvent::OnLoaded, adUnitId, adInfo);
    interstitialRetryAttempts[adUnitId] = 0.f;
}

void AdUnitModuleInter_Max::OnInterstitialFailedEvent(const std::string& adUnitId, const MaxErrorInfo& errorInfo) {
    const int index = CallbackIndex(adUnitId, "OnInterstitialFailedEvent");
    if (index < 0) return;
    Log::Error("{}==> Interstitial failed to load with error code: {} <==", kPrefix, EnumName(errorInfo.Code));
    Raise(AdUnitEvent::OnLoadFailed, adUnitId, errorInfo.Message);
    // With retrying turned off the count stays as it is, and no new load is scheduled from here.
    if (!KeepTryReload()) return;
    const float n = (interstitialRetryAttempts[adUnitId] += 1.f);
    // The coroutine is started directly, without the job queue that QueueWaitLoad goes through.
    // For the second failure in a row n is 2, so the wait is the back-off for attempt 2.
    StartCoroutine(waitLoad(index, LoadRetryBackoff::DelaySeconds(static_cast<int>(n))));
}

void AdUnitModuleInter_Max::Interstitial_OnAdDisplayedEvent(const std::string& adUnitId, const MediationAdInfo& adInfo) {
    const int index = CallbackIndex(adUnitId, "Interstitial_OnAdDisplayedEvent");
    if (index < 0) return;
    Log::Info("{}==> Interstitial show! <==", kPrefix);
    Raise(AdUnitEvent::OnShowed, adUnitId, adInfo);
    _isUnitShowed = true;
    InvokeCallback(index, AdUnitState::Open);
}

void AdUnitModuleInter_Max::Interstitial_OnAdClickedEvent(const std::string& adUnitId, const MediationAdInfo& adInfo) {
    const int index = CallbackIndex(adUnitId, "Interstitial_OnAdClickedEvent");
    if (index < 0) return;
    Log::Info(kPrefix + fmt::format("==> {} ad clicked <==", EnumName(_adFomart)));
    Raise(AdUnitEvent::OnClick, adUnitId, adInfo);
    InvokeCallback(index, AdUnitState::Click);
    // A click also schedules a load. It uses the failure count without raising it, so after a
    // successful load, which left the count at 0, the wait is the one for attempt 0.
    QueueWaitLoad(index, LoadRetryBackoff::DelaySeconds(static_cast<int>(interstitialRetryAttempts[adUnitId])));
}

void AdUnitModuleInter_Max::InterstitialFailedToDisplayEvent(const std::string& adUnitId, const MaxErrorInfo& errorInfo,
                                                             const MediationAdInfo&) {
    const int index = CallbackIndex(adUnitId, "InterstitialFailedToDisplayEvent");
    if (index < 0) return;
    Log::Error("{}==> Interstitial failed to display with error code: {} <==", kPrefix, EnumName(errorInfo.Code));
    Raise(AdUnitEvent::OnShowFailed, adUnitId, errorInfo.Message);
    _isUnitShowed = false;
    InvokeCallback(index, AdUnitState::Interupt);
    // A failed display is not counted as a failed load. The wait is taken from the count as it
    // stands, and KeepTryReload is not asked.
    StartCoroutine(waitLoad(index, LoadRetryBackoff::DelaySeconds(static_cast<int>(interstitialRetryAttempts[adUnitId]))));
}

void AdUnitModuleInter_Max::OnInterstitialDismissedEvent(const std::string& adUnitId, const MediationAdInfo& adInfo) {
    const int index = CallbackIndex(adUnitId, "OnInterstitialDismissedEvent");
    if (index < 0) return;
    Log::Info("{}{}==> Interstitial dismissed <==", kPrefix, kPrefix);
    Raise(AdUnitEvent::OnClosed, adUnitId, adInfo);
    _isUnitShowed = false;
    // The caller hears Closed and then Watched 0.2 s after the close, in that order and for each
    // dismissed interstitial. The index is captured by value because the action runs after this
    // handler has returned.
    StartCoroutine(delayCallAction(kCloseDelay, [this, index] {
        InvokeCallback(index, AdUnitState::Closed);
        InvokeCallback(index, AdUnitState::Watched);
    }));
    // The next ad is requested right away and does not wait for the delayed answers above.
    Load(index);
}

void AdUnitModuleInter_Max::Interstitial_OnAdRevenuePaidEvent(const std::string& adUnitId, const MediationAdInfo& adInfo) {
    if (CallbackIndex(adUnitId, "Interstitial_OnAdRevenuePaidEvent") < 0) return;
    Log::Info("{}{}==> Interstitial Paid <==", kPrefix, kPrefix);
    Raise(AdUnitEvent::OnPaid, adUnitId, adInfo);
    TrackingDefault::CheckMaxRev(adInfo);
}

// ---------------------------------------------------------------- rewarded

::AdUnitModule* AdUnitmoduleReward_Max::Init(Init_* ModuleSDK, AD_TYPE aD_TYPE, const std::vector<std::string>& unitIDs) {
    ::AdUnitModule::Init(ModuleSDK, aD_TYPE, unitIDs);
    Initialize();
    LoadAll(unitIDs);
    return this;
}

void AdUnitmoduleReward_Max::Initialize() {
    LogInit(_adFomart);
    engine::MaxFullScreenListener l;
    l.Loaded = Marshalled(this, &AdUnitmoduleReward_Max::OnRewardedAdLoadedEvent);
    l.LoadFailed = Marshalled(this, &AdUnitmoduleReward_Max::OnRewardedAdFailedEvent);
    l.Displayed = Marshalled(this, &AdUnitmoduleReward_Max::OnRewardedAdDisplayedEvent);
    l.DisplayFailed = Marshalled(this, &AdUnitmoduleReward_Max::OnRewardedAdFailedToDisplayEvent);
    l.Clicked = Marshalled(this, &AdUnitmoduleReward_Max::OnRewardedAdClickedEvent);
    l.Hidden = Marshalled(this, &AdUnitmoduleReward_Max::OnRewardedAdDismissedEvent);
    l.RevenuePaid = Marshalled(this, &AdUnitmoduleReward_Max::Rewarded_OnAdRevenuePaidEvent);
    // Only the rewarded unit fills in this handler; it is the one source of a true _isRewarded.
    l.ReceivedReward = Marshalled(this, &AdUnitmoduleReward_Max::OnRewardedAdReceivedRewardEvent);
    Sdk().AddFullScreenListener(kind(), std::move(l));
}

bool AdUnitmoduleReward_Max::IsLoaded(int ID) {
    const std::string unitId = UnitIdAt(ID);
    // An empty unit id counts as not loaded; this takes the place of the CheckID test in the other
    // two units.
    return Sdk().IsInitialized() && !unitId.empty() && Sdk().IsFullScreenReady(kind(), unitId);
}

bool AdUnitmoduleReward_Max::Show(int ID, AdShowCallback callback, const std::string& placement) {
    if (!ShowThroughBase(ID, std::move(callback), placement)) return false;
    // A reward granted before this show belongs to an earlier ad.
    _isRewarded = false;
    // Holds whether the unit was ready at the time of the call. The Displayed handler of this
    // format leaves the flag alone, so this value stands until the ad closes or fails to display.
    _isUnitShowed = IsLoaded(ID);
    Sdk().ShowFullScreen(kind(), UnitIdAt(ID));
    return true;
}

void AdUnitmoduleReward_Max::OnRewardedAdLoadedEvent(const std::string& adUnitId, const MediationAdInfo& adInfo) {
    if (CallbackIndex(adUnitId, "OnRewardedAdLoadedEvent") < 0) return;
    Log::Info(" {} ==> {} ad loaded {} <==", kPrefix, EnumName(_adFomart), adUnitId);
    Raise(AdUnitEvent::OnLoaded, adUnitId, adInfo);
    _rewardedRetryAttempts[adUnitId] = 0.f;
}

void AdUnitmoduleReward_Max::OnRewardedAdFailedEvent(const std::string& adUnitId, const MaxErrorInfo& errorInfo) {
    const int index = CallbackIndex(adUnitId, "OnRewardedAdFailedEvent");
    if (index < 0) return;
    Log::Error(" {} ==> {} ad {} load fail error: {} <==", kPrefix, EnumName(_adFomart), adUnitId, EnumName(errorInfo.Code));
    Raise(AdUnitEvent::OnLoadFailed, adUnitId, errorInfo.Message);
    // Counts and retries like the app-open unit, whatever KeepTryReload says; that setting matters
    // here only after a failed display.
    const float n = (_rewardedRetryAttempts[adUnitId] += 1.f);
    QueueWaitLoad(index, LoadRetryBackoff::DelaySeconds(static_cast<int>(n)));
}

void AdUnitmoduleReward_Max::OnRewardedAdDisplayedEvent(const std::string& adUnitId, const MediationAdInfo& adInfo) {
    const int index = CallbackIndex(adUnitId, "OnRewardedAdDisplayedEvent");
    if (index < 0) return;
    Log::Info(" {} ==> {} ad {} showed!!! <==", kPrefix, EnumName(_adFomart), adUnitId);
    Raise(AdUnitEvent::OnShowed, adUnitId, adInfo);
    // Cleared once more when the ad appears, so only a reward reported after this point counts for
    // it.
    _isRewarded = false;
    InvokeCallback(index, AdUnitState::Open);
}

void AdUnitmoduleReward_Max::OnRewardedAdReceivedRewardEvent(const std::string& adUnitId, const engine::MaxReward&,
                                                             const MediationAdInfo&) {
    if (CallbackIndex(adUnitId, "OnRewardedAdReceivedRewardEvent") < 0) return;
    // Only noted here. The OnRewarded event and the Watched answer wait until the ad is closed,
    // where OnRewardedAdDismissedEvent reads the flag.
    _isRewarded = true;
}

void AdUnitmoduleReward_Max::OnRewardedAdClickedEvent(const std::string& adUnitId, const MediationAdInfo& adInfo) {
    const int index = CallbackIndex(adUnitId, "OnRewardedAdClickedEvent");
    if (index < 0) return;
    Log::Info(" {} ==> {} ad {} clicked!!! <==", kPrefix, EnumName(_adFomart), adUnitId);
    Raise(AdUnitEvent::OnClick, adUnitId, adInfo);
    InvokeCallback(index, AdUnitState::Click);
}

void AdUnitmoduleReward_Max::OnRewardedAdFailedToDisplayEvent(const std::string& adUnitId, const MaxErrorInfo& errorInfo,
                                                              const MediationAdInfo&) {
    const int index = CallbackIndex(adUnitId, "OnRewardedAdFailedToDisplayEvent");
    if (index < 0) return;
    Log::Error(" {} ==> {} ad {} show fail error: {} <==", kPrefix, EnumName(_adFomart), adUnitId, EnumName(errorInfo.Code));
    Raise(AdUnitEvent::OnShowFailed, adUnitId, errorInfo.Message);
    _isUnitShowed = false;
    // The reload is started before the caller is told, so a callback that reacts to Interupt runs
    // with the new load already requested. With KeepTryReload off, the unit stays as it is until
    // something else loads it.
    if (KeepTryReload()) Load(index);
    InvokeCallback(index, AdUnitState::Interupt);
}

void AdUnitmoduleReward_Max::OnRewardedAdDismissedEvent(const std::string& adUnitId, const MediationAdInfo& adInfo) {
    const int index = CallbackIndex(adUnitId, "OnRewardedAdDismissedEvent");
    if (index < 0) return;
    Log::Info(" {} ==> {} ad {} closed!!! <==", kPrefix, EnumName(_adFomart), adUnitId);
    Raise(AdUnitEvent::OnClosed, adUnitId, adInfo);
    _isUnitShowed = false;
    Load(index);
    // The closed ad's own reward, read now: a show accepted within the delay starts afresh.
    const bool rewarded = _isRewarded;
    _isRewarded = false;
    // With a reward the order after 0.2 s is Closed, the OnRewarded event, then Watched; without
    // one it is Closed alone. The id and the ad data are captured as copies because the references
    // end with this handler.
    StartCoroutine(delayCallAction(kCloseDelay, [this, index, rewarded, adUnitId, adInfo] {
        InvokeCallback(index, AdUnitState::Closed);
        if (!rewarded) return;
        Log::Info(" {} ==> {} ad {} rewarded!!! <==", kPrefix, EnumName(_adFomart), adUnitId);
        Raise(AdUnitEvent::OnRewarded, adUnitId, adInfo);
        InvokeCallback(index, AdUnitState::Watched);
    }));
}

void AdUnitmoduleReward_Max::Rewarded_OnAdRevenuePaidEvent(const std::string& adUnitId, const MediationAdInfo& adInfo) {
    if (CallbackIndex(adUnitId, "Rewarded_OnAdRevenuePaidEvent") < 0) return;
    Log::Info(" {} ==> {} ad {} paid!!! <==", kPrefix, EnumName(_adFomart), adUnitId);
    Raise(AdUnitEvent::OnPaid, adUnitId, adInfo);
    // As in the other two formats, tracking is told directly, next to the OnPaid event.
    TrackingDefault::CheckMaxRev(adInfo);
}

}  // namespace QUAV
