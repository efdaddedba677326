/*
 * Runs the network's two view formats, banner and MREC, from creation through loading, showing,
 * hiding and reloading. Init registers the network listeners, then starts a load for each unit;
 * results come back through the On... handlers, which look up the unit's index, raise the module's
 * event and update state. That state is kept in maps keyed by unit id. Show and Hide record
 * whether a view is wanted, and the loaded handler reads that mark, so a request made before the
 * ad arrives still holds. A failed load queues a delayed one, whose result reaches the same
 * handlers.
 */
#include "sdk/networks/MaxViewModules.h"

#include <fmt/format.h>

#include "engine/async/Waits.h"
#include "engine/core/Log.h"
#include "sdk/CONSTANT.h"
#include "sdk/MainThreadJobQueue.h"
#include "sdk/QUAV_Data.h"
#include "sdk/bridge/AdBridge.h"
#include "sdk/networks/Init_.h"
#include "sdk/tracking/TrackingDefault.h"

namespace QUAV {

ENGINE_REGISTER_TYPE(AdUnitModuleBanner_Max, MaxAdUnitModule, "QUAV.AdUnitModuleBanner_Max");
ENGINE_REGISTER_TYPE(AdUnitModuleMrecs_Max, MaxAdUnitModule, "QUAV.AdUnitModuleMrecs_Max");

using engine::EnumName;
using engine::Log;
using engine::MaxErrorInfo;
using engine::MediationAdInfo;

namespace {

const std::string kPrefix = CONSTANT::Prefix;
constexpr float kReferenceDpi = 160.f;
// Half of the 300 x 250 dp MREC, used to turn a centre point into the top-left corner.
constexpr float kMrecHalfWidthDp = 150.f, kMrecHalfHeightDp = 125.f;

// Asks whether the format has an entry at all, not how long its interval is: an entry of 0 seconds
// still counts as capping. False while there is no bridge.
bool HasCapping(AD_TYPE format) {
    AdBridge* bridge = AdBridge::TryGetInstance();
    return bridge && bridge->CappingTimes().ContainsKey(format);
}

// The unit's capping interval, read through the bridge's guard.
bool CappingInterval(AD_TYPE format, int ID, float& seconds) {
    // Without a bridge this returns false and leaves `seconds` untouched, so callers set it to 0
    // first.
    AdBridge* bridge = AdBridge::TryGetInstance();
    return bridge && bridge->TryGetCappingInterval(format, ID, seconds);
}

}  // namespace

// Custom has no counterpart in the network's enum and must be caught before the cast. The other
// positions are converted by number, so both enums have to keep the same values; reordering one
// would move views without a compile error.
engine::MaxAdPosition MaxPositionOf(BannerPosition position) {
    if (position == BannerPosition::Custom) {
        Log::Warning("{}==> The network has no Custom position; the view goes to TopCenter <==", kPrefix);
        return engine::MaxAdPosition::TopCenter;
    }
    return static_cast<engine::MaxAdPosition>(static_cast<int>(position));
}

// ---------------------------------------------------------------- banner

::AdUnitModule* AdUnitModuleBanner_Max::Init(Init_* ModuleSDK, AD_TYPE aD_TYPE, const std::vector<std::string>& unitIDs) {
    ::AdUnitModule::Init(ModuleSDK, aD_TYPE, unitIDs);
    // Listeners go in before the loop below, because CreateBanner already starts a load whose
    // result would otherwise have no handler.
    Initialize();
    const bool show = ModuleSDK && ModuleSDK->QUAV_Data() && ModuleSDK->QUAV_Data()->BannerDefaultShow;
    for (const std::string& id : unitIDs) {
        _bannerRetryAttempts[id] = 0.f;
        // Set before CreateBanner, since the loaded handler reads this mark to decide between
        // showing and hiding.
        isBannerCurrentlyShows[id] = show;
        CreateBanner(IndexOf(id));
    }
    return this;
}

void AdUnitModuleBanner_Max::Initialize() {
    Log::Info("{}==> Init {}!!! <==", kPrefix, EnumName(_adFomart));
    engine::MaxViewListener l;
    // Marshalled ties each handler to this module, so the handlers can touch the maps without
    // locks: they run on the main thread, and not after the module is gone.
    l.Loaded = Marshalled(this, &AdUnitModuleBanner_Max::OnBannerAdLoadedEvent);
    l.LoadFailed = Marshalled(this, &AdUnitModuleBanner_Max::OnBannerAdFailedEvent);
    l.Clicked = Marshalled(this, &AdUnitModuleBanner_Max::OnBannerAdClickedEvent);
    l.RevenuePaid = Marshalled(this, &AdUnitModuleBanner_Max::Banner_OnAdRevenuePaidEvent);
    Sdk().AddViewListener(engine::MaxViewKind::Banner, std::move(l));
}

std::optional<float> AdUnitModuleBanner_Max::AdaptiveWidth(float sizeX, int screenWidthPx, float density,
                                                           const std::string& unitId) {
    // An empty result tells CreateBanner to leave the network's own width alone. A size of 100 or
    // more takes this path silently, while the one below is logged as bad data.
    if (sizeX >= 100.f) return std::nullopt;
    // Both values are divisors further down, so zero must not get past this point.
    if (sizeX <= 0.f || density <= 0.f) {
        Log::Warning("{}==> Banner {}: Size x {} and screen density {} give no width; the network's width stays <==",
                     kPrefix, unitId, sizeX, density);
        return std::nullopt;
    }
    return static_cast<float>(screenWidthPx) / sizeX / density;
}

void AdUnitModuleBanner_Max::CreateBanner(int ID) {
    if (!CheckID(ID)) return;
    const std::string unitId = UnitIdAt(ID);
    QUAV::QUAV_Data* data = moduleSDK()->QUAV_Data();
    auto& sdk = Sdk();
    sdk.CreateBanner(unitId, MaxPositionOf(data->BannerPosition));
    // Alpha 0 makes the background fully transparent.
    sdk.SetBannerBackgroundColor(unitId, 1.f, 1.f, 1.f, 0.f);
    // The network refreshes the banner by itself only when the format has no capping entry.
    if (!HasCapping(AD_TYPE::Banner)) sdk.StartBannerAutoRefresh(unitId);
    if (data->IsAdptiveBanner) {
        const AdUnitData* unit = UnitData(ID);
        // A unit without data gets size 0, which AdaptiveWidth rejects with a warning, so the
        // banner is still created and loaded at the default width.
        const float sizeX = unit ? unit->Size.x : 0.f;
        if (auto width = AdaptiveWidth(sizeX, engine::Engine::Current().screenWidth(), sdk.GetScreenDensity(), unitId))
            sdk.SetBannerWidth(unitId, *width);
    }
    // Loading comes last so that the position, background and width are in place before the ad is
    // requested.
    Load(ID);
}

void AdUnitModuleBanner_Max::Load(int ID) {
    const std::string unitId = UnitIdAt(ID);
    Log::Info(kPrefix + fmt::format("==>Start load {} {} <==", EnumName(_adFomart), unitId));
    if (unitId.empty()) return;  // no such unit: nothing to ask the network
    Sdk().LoadBanner(unitId);
}

// Answers for the network as a whole: the index is ignored, and true does not mean that this
// unit's ad has arrived.
bool AdUnitModuleBanner_Max::IsLoaded(int) { return Sdk().IsInitialized(); }

bool AdUnitModuleBanner_Max::Show(int ID, AdShowCallback callback, const std::string&) {
    // When the base refuses, neither the mark nor the view is changed.
    if (!::AdUnitModule::Show(ID, std::move(callback), "")) return false;
    const std::string unitId = UnitIdAt(ID);
    isBannerCurrentlyShows[unitId] = true;
    Sdk().ShowBanner(unitId);
    return true;
}

void AdUnitModuleBanner_Max::Hide(int ID) {
    const std::string unitId = UnitIdAt(ID);
    if (unitId.empty()) return;
    // Clearing the mark matters as much as hiding the view: with it still set, the next loaded
    // event would show the banner again.
    isBannerCurrentlyShows[unitId] = false;
    Sdk().HideBanner(unitId);
}

void AdUnitModuleBanner_Max::OnBannerAdLoadedEvent(const std::string& adUnitId, const MediationAdInfo& adInfo) {
    if (CallbackIndex(adUnitId, "OnBannerAdLoadedEvent") < 0) return;
    Log::Info(" {} ==> {} ad loaded {} <==", kPrefix, EnumName(_adFomart), adUnitId);
    Raise(AdUnitEvent::OnLoaded, adUnitId, adInfo);
    // A success ends the run of failures, so the next failure is counted as 1 again.
    _bannerRetryAttempts[adUnitId] = 0.f;
    // In a cheat build the banner is hidden after each load, whatever its mark says.
    const bool cheat = moduleSDK()->QUAV_Data() && moduleSDK()->QUAV_Data()->CHEAT_BUILD;
    // Uses find rather than [] so that an id without a mark is treated as hidden and not added to
    // the map.
    auto mark = isBannerCurrentlyShows.find(adUnitId);
    if (!cheat && mark != isBannerCurrentlyShows.end() && mark->second) Sdk().ShowBanner(adUnitId);
    else Sdk().HideBanner(adUnitId);
}

// Describes just the last network response of the waterfall. Gives an empty string when there is
// no waterfall or it has no responses, which keeps back() from being called on an empty list.
std::string AdUnitModuleBanner_Max::WaterfallSummary(const MaxErrorInfo& errorInfo) {
    if (!errorInfo.WaterfallInfo || errorInfo.WaterfallInfo->NetworkResponses.empty()) return "";
    const engine::MaxNetworkResponse& last = errorInfo.WaterfallInfo->NetworkResponses.back();
    std::string line = "\nNetwork -> " + last.MediatedNetworkName + "\n...adLoadState: " +
                       std::string(EnumName(last.AdLoadState));
    if (last.Error) line += "\n...error: " + *last.Error;
    return line;
}

void AdUnitModuleBanner_Max::OnBannerAdFailedEvent(const std::string& adUnitId, const MaxErrorInfo& errorInfo) {
    const int index = CallbackIndex(adUnitId, "OnBannerAdFailedEvent");
    if (index < 0) return;
    Log::Error(" {} ==> {} ad failed to load with error code: {} <==", kPrefix, EnumName(_adFomart), errorInfo.Message);
    Log::Error("Waterfall Name: ");
    // The waterfall can be absent from an error; the names are then logged as empty.
    const std::string name = errorInfo.WaterfallInfo ? errorInfo.WaterfallInfo->Name : std::string();
    const std::string test = errorInfo.WaterfallInfo ? errorInfo.WaterfallInfo->TestName : std::string();
    Log::Error(name + " and Test Name: " + test);
    // Raised ahead of the retry check, so listeners hear of the failure even when the format does
    // not try again.
    Raise(AdUnitEvent::OnLoadFailed, adUnitId, errorInfo.Message);
    if (!KeepTryReload()) return;
    // Counts first, then asks for the delay: the first failure after a success passes 1 to
    // DelaySeconds, the second passes 2. The entry is kept per unit, so one failing banner does
    // not lengthen the wait of another.
    const float n = (_bannerRetryAttempts[adUnitId] += 1.f);
    QueueWaitLoad(index, LoadRetryBackoff::DelaySeconds(static_cast<int>(n)));
    Log::Error(WaterfallSummary(errorInfo));
}

void AdUnitModuleBanner_Max::OnBannerAdClickedEvent(const std::string& adUnitId, const MediationAdInfo& adInfo) {
    const int index = CallbackIndex(adUnitId, "OnBannerAdClickedEvent");
    if (index < 0) return;
    Log::Info(" {} ==> {} ad clicked <==", kPrefix, EnumName(_adFomart));
    Raise(AdUnitEvent::OnClick, adUnitId, adInfo);
    // The event above goes to the module's listeners; this one goes to the callback kept for the
    // unit's index.
    InvokeCallback(index, AdUnitState::Click);
    TrackingDefault::CheckMaxRev(adInfo);
}

void AdUnitModuleBanner_Max::Banner_OnAdRevenuePaidEvent(const std::string& adUnitId, const MediationAdInfo& adInfo) {
    if (CallbackIndex(adUnitId, "Banner_OnAdRevenuePaidEvent") < 0) return;
    Log::Info(" {} ==> {} ad paid <==", kPrefix, EnumName(_adFomart));
    Raise(AdUnitEvent::OnPaid, adUnitId, adInfo);
    TrackingDefault::CheckMaxRev(adInfo);
}

// ---------------------------------------------------------------- MREC

::AdUnitModule* AdUnitModuleMrecs_Max::Init(Init_* ModuleSDK, AD_TYPE aD_TYPE, const std::vector<std::string>& unitIDs) {
    ::AdUnitModule::Init(ModuleSDK, aD_TYPE, unitIDs);
    Initialize();
    // Drops marks left from an earlier Init, so a unit no longer in the list does not keep one.
    _isBannerCurrentlyShows.clear();
    const bool show = ModuleSDK && ModuleSDK->QUAV_Data() && ModuleSDK->QUAV_Data()->MrecsDefaultShow;
    for (const std::string& id : unitIDs) {
        _isBannerCurrentlyShows[id] = show;
        // Reset before Load, as the loaded handler is what turns it to true.
        _isBannerLoaded[id] = false;
        Load(IndexOf(id));
    }
    return this;
}

void AdUnitModuleMrecs_Max::Initialize() {
    Log::Info(" {} ==> Init {}! <==", kPrefix, EnumName(_adFomart));
    engine::MaxViewListener l;
    l.Loaded = Marshalled(this, &AdUnitModuleMrecs_Max::OnMRecAdLoadedEvent);
    l.LoadFailed = Marshalled(this, &AdUnitModuleMrecs_Max::OnMRecAdLoadFailedEvent);
    l.Clicked = Marshalled(this, &AdUnitModuleMrecs_Max::OnMRecAdClickedEvent);
    l.RevenuePaid = Marshalled(this, &AdUnitModuleMrecs_Max::MRec_OnAdRevenuePaidEvent);
    l.Expanded = Marshalled(this, &AdUnitModuleMrecs_Max::OnMRecAdExpandedEvent);
    l.Collapsed = Marshalled(this, &AdUnitModuleMrecs_Max::OnMRecAdCollapsedEvent);
    Sdk().AddViewListener(engine::MaxViewKind::MRec, std::move(l));
}

// Turns a percentage of the screen, meant as the view's centre, into its top-left corner in dp. At
// 50%, 50% on a 1080 x 1920 screen of 480 dpi: x is 540 px, 180 dp, less 150 gives 30; y is 960
// px, 320 dp, less 125 gives 195. Nothing is clamped: 0%, 0% gives -150, -125.
engine::Vector2 AdUnitModuleMrecs_Max::CustomPoint(engine::Vector2 percent, int screenW, int screenH, float dpi) {
    // Dpi is a divisor below. Falling back to the reference makes the ratio 1, so pixels are taken
    // as dp.
    if (dpi <= 0.f) {
        Log::Warning("{}==> The screen dpi is {}; the MREC is placed as at {} dpi <==", kPrefix, dpi, kReferenceDpi);
        dpi = kReferenceDpi;
    }
    return {percent.x * screenW / 100.f * kReferenceDpi / dpi - kMrecHalfWidthDp,
            percent.y * screenH / 100.f * kReferenceDpi / dpi - kMrecHalfHeightDp};
}

void AdUnitModuleMrecs_Max::CreateMRec(int ID) {
    const std::string unitId = UnitIdAt(ID);
    QUAV::QUAV_Data* data = moduleSDK()->QUAV_Data();
    // Custom is handled here with a computed point, so MaxPositionOf's TopCenter fallback does not
    // come into play for MRECs.
    if (data->MrecsPosition == BannerPosition::Custom) {
        const AdUnitData* unit = UnitData(ID);
        engine::Engine& e = engine::Engine::Current();
        const engine::Vector2 at = CustomPoint(unit ? unit->Position : engine::Vector2{}, e.screenWidth(),
                                               e.screenHeight(), e.screenDpi());
        Sdk().CreateMRec(unitId, at.x, at.y);
    } else {
        Sdk().CreateMRec(unitId, MaxPositionOf(data->MrecsPosition));
    }
}

void AdUnitModuleMrecs_Max::Load(int ID) {
    if (!CheckID(ID)) return;
    const std::string unitId = UnitIdAt(ID);
    // LoadMRec addresses the view by unit id, so the view is created first. Delayed reloads come
    // through here too and repeat this step.
    CreateMRec(ID);
    Log::Info(kPrefix + fmt::format("==>Start load {} {} <==", EnumName(_adFomart), unitId));
    Sdk().LoadMRec(unitId);
    _bannerRetryAttempts[unitId] = 0.f;
}

bool AdUnitModuleMrecs_Max::IsLoaded(int ID) {
    // Looks the id up without inserting it. The flag stays true after a later failed load, as the
    // failure handler does not clear it.
    auto it = _isBannerLoaded.find(UnitIdAt(ID));
    return Sdk().IsInitialized() && it != _isBannerLoaded.end() && it->second;
}

void AdUnitModuleMrecs_Max::QueueCappingReload(int ID, const std::string& unitId) {
    float interval = 0.f;
    // No reload is timed for a missing interval or one of 0 or less; Hide deals with the latter
    // case.
    if (!CappingInterval(AD_TYPE::MRecs, ID, interval) || interval <= 0.f) return;
    engine::Ref<AdUnitModuleMrecs_Max> self(this);
    // The job runs later, so it holds its own copy of the id and asks the reference again whether
    // the module still exists. With an interval of 30, the unit is loaded 30 scaled seconds after
    // the job starts the routine.
    MainThreadJobQueue::wkr()->AddJob([self, unitId, interval] {
        if (auto* me = self.Get()) me->StartCoroutine(me->waitReLoad(unitId, interval));
    });
}

bool AdUnitModuleMrecs_Max::Show(int ID, AdShowCallback callback, const std::string&) {
    if (!::AdUnitModule::Show(ID, std::move(callback), "")) return false;
    const std::string unitId = UnitIdAt(ID);
    Sdk().ShowMRec(unitId);
    _isBannerCurrentlyShows[unitId] = true;
    // Open is reported at once only if an ad is there to be seen. Otherwise the mark set above
    // makes the loaded handler show the view and report Open.
    if (IsLoaded(ID)) {
        Raise(AdUnitEvent::OnShowed, unitId, std::any());
        InvokeCallback(ID, AdUnitState::Open);
    }
    if (HasCapping(AD_TYPE::MRecs)) {
        // With capping, the module's own timer replaces the network's refresh; leaving both on
        // would change ads ahead of the interval.
        Sdk().StopMRecAutoRefresh(unitId);
        QueueCappingReload(ID, unitId);
    }
    return true;
}

void AdUnitModuleMrecs_Max::Hide(int ID) {
    const std::string unitId = UnitIdAt(ID);
    if (unitId.empty()) return;
    Sdk().HideMRec(unitId);
    _isBannerCurrentlyShows[unitId] = false;
    if (!HasCapping(AD_TYPE::MRecs)) return;
    Sdk().StopMRecAutoRefresh(unitId);
    float interval = 0.f;
    // An interval of 0 or less has no timer, so the next ad is requested as soon as this one is
    // hidden; the cleared mark keeps it hidden on arrival. With an interval of 30 nothing is
    // loaded here.
    if (CappingInterval(AD_TYPE::MRecs, ID, interval) && interval <= 0.f) Load(ID);
}

// Takes the id by value because the coroutine outlives its caller, and a reference could dangle
// across the wait. The index is looked up after the wait, and Load checks it once more.
engine::Routine AdUnitModuleMrecs_Max::waitReLoad(std::string unitId, float seconds) {
    co_await engine::WaitForSeconds(seconds);
    Load(IndexOf(unitId));
}

void AdUnitModuleMrecs_Max::OnMRecAdLoadedEvent(const std::string& adUnitId, const MediationAdInfo& adInfo) {
    const int index = CallbackIndex(adUnitId, "OnMRecAdLoadedEvent");
    if (index < 0) return;
    Log::Info(" {} ==> {} ad loaded {} <==", kPrefix, EnumName(_adFomart), adUnitId);
    Raise(AdUnitEvent::OnLoaded, adUnitId, adInfo);
    _bannerRetryAttempts[adUnitId] = 0.f;
    _isBannerLoaded[adUnitId] = true;
    // An id without a mark reads as false here and is hidden. Returning early also means that a
    // hidden unit neither starts auto refresh nor queues a timed reload.
    if (!_isBannerCurrentlyShows[adUnitId]) {
        Sdk().HideMRec(adUnitId);
        return;
    }
    Sdk().ShowMRec(adUnitId);
    Raise(AdUnitEvent::OnShowed, adUnitId, std::any());
    // Reported for each load that arrives while the view is wanted, reloads included, so one Show
    // can lead to several Open calls.
    InvokeCallback(index, AdUnitState::Open);
    if (!HasCapping(AD_TYPE::MRecs)) {
        Sdk().StartMRecAutoRefresh(adUnitId);
        return;
    }
    Sdk().StopMRecAutoRefresh(adUnitId);
    // Keeps a visible, capped unit cycling: the loaded ad waits out the interval, Load asks for
    // another, and its arrival leads back here.
    QueueCappingReload(index, adUnitId);
}

void AdUnitModuleMrecs_Max::OnMRecAdLoadFailedEvent(const std::string& adUnitId, const MaxErrorInfo& errorInfo) {
    const int index = CallbackIndex(adUnitId, "OnMRecAdLoadFailedEvent");
    if (index < 0) return;
    Log::Error(" {} ==> {} ad failed to load with error code: {} <==", kPrefix, EnumName(_adFomart),
               EnumName(errorInfo.Code));
    Raise(AdUnitEvent::OnLoadFailed, adUnitId, errorInfo.Message);
    // The callback hears of the failure only when the view is meant to be on screen; a background
    // load that fails raises just the event above.
    if (_isBannerCurrentlyShows[adUnitId]) InvokeCallback(index, AdUnitState::Interupt);
    if (!KeepTryReload()) return;
    const float n = (_bannerRetryAttempts[adUnitId] += 1.f);
    const float delay = LoadRetryBackoff::DelaySeconds(static_cast<int>(n));
    // Retries share waitReLoad with the capping timer, so they too are keyed by unit id and end
    // quietly if the module is gone before the job runs.
    engine::Ref<AdUnitModuleMrecs_Max> self(this);
    MainThreadJobQueue::wkr()->AddJob([self, adUnitId, delay] {
        if (auto* me = self.Get()) me->StartCoroutine(me->waitReLoad(adUnitId, delay));
    });
}

void AdUnitModuleMrecs_Max::OnMRecAdClickedEvent(const std::string& adUnitId, const MediationAdInfo& adInfo) {
    const int index = CallbackIndex(adUnitId, "OnMRecAdClickedEvent");
    if (index < 0) return;
    Log::Info(" {} ==> {} ad clicked <==", kPrefix, EnumName(_adFomart));
    Raise(AdUnitEvent::OnClick, adUnitId, adInfo);
    InvokeCallback(index, AdUnitState::Click);
}

// Leaves a log line and changes no state. The index lookup serves to drop ids this module does not
// hold.
void AdUnitModuleMrecs_Max::OnMRecAdExpandedEvent(const std::string& adUnitId, const MediationAdInfo&) {
    if (CallbackIndex(adUnitId, "OnMRecAdExpandedEvent") < 0) return;
    Log::Info(" {} ==> {} ad expanded! <==", kPrefix, EnumName(_adFomart));
}

void AdUnitModuleMrecs_Max::OnMRecAdCollapsedEvent(const std::string& adUnitId, const MediationAdInfo&) {
    if (CallbackIndex(adUnitId, "OnMRecAdCollapsedEvent") < 0) return;
    Log::Info(" {} ==> {} ad collapse! <==", kPrefix, EnumName(_adFomart));
}

void AdUnitModuleMrecs_Max::MRec_OnAdRevenuePaidEvent(const std::string& adUnitId, const MediationAdInfo& adInfo) {
    if (CallbackIndex(adUnitId, "MRec_OnAdRevenuePaidEvent") < 0) return;
    Log::Info(" {} ==> {} ad paid <==", kPrefix, EnumName(_adFomart));
    // Payment is passed on as an event and to revenue tracking, but not to the callback given to
    // Show.
    Raise(AdUnitEvent::OnPaid, adUnitId, adInfo);
    TrackingDefault::CheckMaxRev(adInfo);
}

}  // namespace QUAV
