/*
 * Runs the banner, collapsible and MREC units, which are network views that stay in place and get
 * new ads loaded into them. The shared base creates a view at a unit's first Load, subscribes once
 * and reuses it, keyed by unit id. A load's answer either reaches the format's OnAdLoaded, which
 * decides on visibility and the next refresh, or starts a growing retry wait. Banner and MREC keep
 * a shown flag that Show and Hide set and OnAdLoaded obeys; the collapsible format shows whatever
 * loads. Waits are coroutines of the module, started from queued jobs where a network callback
 * asks for them.
 */
#include "sdk/networks/AdmobViewModules.h"

#include <stdexcept>

#include "engine/async/Waits.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Uuid.h"
#include "sdk/AdUnitData.h"
#include "sdk/CONSTANT.h"
#include "sdk/MainThreadJobQueue.h"
#include "sdk/QUAV_Data.h"
#include "sdk/bridge/AdBridge.h"
#include "sdk/networks/AdmobBannerPlacement.h"
#include "sdk/networks/Init_.h"
#include "sdk/tracking/TrackingDefault.h"

namespace QUAV {

ENGINE_REGISTER_TYPE(AdmobViewModule, ::AdUnitModule, "QUAV.AdmobViewModule");
ENGINE_REGISTER_TYPE(AdUnitModuleBanner_Admob, AdmobViewModule, "QUAV.AdUnitModuleBanner_Admob");
ENGINE_REGISTER_TYPE(AdUnitModuleCollapse_Admob, AdmobViewModule, "QUAV.AdUnitModuleCollapse_Admob");
ENGINE_REGISTER_TYPE(AdUnitModuleMrecs_Admob, AdmobViewModule, "QUAV.AdUnitModuleMrecs_Admob");

using engine::Log;

namespace {
const std::string kPrefix = CONSTANT::Prefix;
engine::MobileAdsService& Sdk() { return engine::MobileAdsService::Current(); }
}  // namespace

// ---------------------------------------------------------------- shared

std::string AdmobViewModule::FormatName() const { return std::string(engine::EnumName(_adFomart)); }

// Null until the module has its Init_ object, or while that has no data.
QUAV::QUAV_Data* AdmobViewModule::Data() const { return moduleSDK() ? moduleSDK()->QUAV_Data() : nullptr; }

bool AdmobViewModule::CheatBuild() const { return Data() && Data()->CHEAT_BUILD; }

// Null stands for two cases, an unknown unit and a unit whose view is not made yet. Using find
// keeps lookups from adding entries that Init would take for duplicates.
AdmobViewModule::View AdmobViewModule::ViewOf(const std::string& unitId) const {
    auto it = _unitObjs.find(unitId);
    return it == _unitObjs.end() ? nullptr : it->second;
}

// Tells whether the bridge has an interval entry for the unit, without reading its value. A
// missing bridge counts as no entry.
bool AdmobViewModule::HasInterval(int ID) const {
    AdBridge* bridge = AdBridge::TryGetInstance();
    const auto* intervals = bridge ? bridge->CappingTimes().Find(_adFomart) : nullptr;
    return intervals && intervals->ContainsKey(ID);
}

// No value means that no interval could be read, which differs from an interval of 0: the MREC
// module gives 0 a meaning of its own.
std::optional<float> AdmobViewModule::Interval(int ID) const {
    AdBridge* bridge = AdBridge::TryGetInstance();
    float seconds = 0.f;
    if (!bridge || !bridge->TryGetCappingInterval(_adFomart, ID, seconds)) return std::nullopt;
    return seconds;
}

void AdmobViewModule::Raise(AdUnitEvent event, const std::string& unitId, std::any what) {
    moduleSDK()->EventCallback(_adFomart, event, {unitId, std::move(what), PlacementEntry(_placement)});
}

::AdUnitModule* AdmobViewModule::Init(Init_* ModuleSDK, AD_TYPE aD_TYPE, const std::vector<std::string>& unitIDs) {
    ::AdUnitModule::Init(ModuleSDK, aD_TYPE, unitIDs);
    for (const std::string& id : unitIDs) {
        // Checked before anything is set up for the entry. Units earlier in the list are already
        // set up, and may be loading, when this throws.
        if (_unitObjs.count(id))
            throw std::invalid_argument("An entry with the same unit id has already been added: " + id);
        _unitObjs[id] = nullptr;
        // The unit's state is set before its load starts, because the load's answer reads the
        // shown flag and the retry count.
        SetUpUnit(id);
        _unitRetryAttemps[id] = 0.f;
        if (LoadsAtInit()) Load(IndexOf(id));
    }
    return this;
}

// True from the moment Load has made the unit's view, so it can be true before the first ad
// arrives, and a failed load does not turn it back.
bool AdmobViewModule::IsLoaded(int ID) { return ViewOf(UnitIdAt(ID)) != nullptr; }

void AdmobViewModule::Load(int ID) {
    const std::string id = UnitIdAt(ID);
    if (id.empty()) {
        Log::Error("{}==> {} has no unit at index {} to load <==", kPrefix, FormatName(), ID);
        return;
    }
    Log::Info(kPrefix + "==> Start load " + FormatName() + " ID:" + id + " <==");
    View view = ViewOf(id);
    if (!view) {
        // A view is made and subscribed once per unit. Subscribing again on later loads would
        // report each network event several times.
        view = MakeView(ID, id);
        // Stored before the request goes out, since the handlers find the view through this map.
        _unitObjs[id] = view;
        Subscribe(view, id);
    }
    // The request is built anew for each load and gets the view, whose position the collapsible
    // format needs.
    view->LoadAd(Request(*view));
}

void AdmobViewModule::Subscribe(const View& view, const std::string& unitId) {
    // Each callback is bound to its unit id; the view owns them and they hold the module weakly.
    auto loaded = Marshalled(this, &AdmobViewModule::OnAdLoaded);
    view->OnBannerAdLoaded.Add([loaded, unitId] { loaded(unitId); });
    auto failed = Marshalled(this, &AdmobViewModule::OnAdLoadFailedEvent);
    view->OnBannerAdLoadFailed.Add([failed, unitId](engine::AdError error) { failed(error, unitId); });
    // Bound to OnViewPaid, not OnAdPaid, so that a payment reaches revenue tracking as well as the
    // ad events.
    auto paid = Marshalled(this, &AdmobViewModule::OnViewPaid);
    view->OnAdPaid.Add([paid, unitId](engine::AdValue value) { paid(value, unitId); });
    auto impression = Marshalled(this, &AdmobViewModule::OnImpression);
    view->OnAdImpressionRecorded.Add([impression, unitId] { impression(unitId); });
    auto clicked = Marshalled(this, &AdmobViewModule::OnAdClickedEvent);
    view->OnAdClicked.Add([clicked, unitId] { clicked(unitId); });
    auto opened = Marshalled(this, &AdmobViewModule::OnFullScreenOpened);
    view->OnAdFullScreenContentOpened.Add([opened, unitId] { opened(unitId); });
    auto closed = Marshalled(this, &AdmobViewModule::OnFullScreenClosed);
    view->OnAdFullScreenContentClosed.Add([closed, unitId] { closed(unitId); });
}

void AdmobViewModule::OnAdLoadFailedEvent(const engine::AdError& error, const std::string& adUnitId) {
    Log::Error("{}==>Load ad {}  failed, code: {} <==", kPrefix, FormatName(), error.code);
    Raise(AdUnitEvent::OnLoadFailed, adUnitId, error.message);
    // Takes the count by reference, moves it on and returns the wait for it. OnAdLoaded sets the
    // count back to 0, so waits grow over consecutive failures.
    const float delay = LoadRetryBackoff::Next(_unitRetryAttemps[adUnitId]);
    const int index = IndexOf(adUnitId);
    QueueOn(this, [delay, index](AdmobViewModule& me) { me.StartRetry(delay, index); });
}

// Here each failure starts its own wait, so several units can be waiting at once; the collapsible
// format replaces this with a single wait.
void AdmobViewModule::StartRetry(float delay, int ID) { StartCoroutine(waitLoadAd(delay, ID)); }

// Works with the index and lets Load look up the unit id after the wait. It serves both failed
// loads and the banner's timed refresh.
engine::Routine AdmobViewModule::waitLoadAd(float delay, int ID) {
    co_await engine::WaitForSeconds(delay);
    Load(ID);
}

void AdmobViewModule::OnAdClickedEvent(const std::string& adUnitId) {
    Log::Info("{}==>Click ad {} success! <==", kPrefix, FormatName());
    Raise(AdUnitEvent::OnClick, adUnitId);
    InvokeCallback(IndexOf(adUnitId), AdUnitState::Click);
}

void AdmobViewModule::OnAdPaid(const engine::AdValue& adValue, const std::string& adUnitId) {
    Log::Info("{}==> ad {} paid! <==", kPrefix, FormatName());
    Raise(AdUnitEvent::OnPaid, adUnitId, adValue);
}

// The event goes out first, then the same value is handed to revenue tracking.
void AdmobViewModule::OnViewPaid(const engine::AdValue& adValue, const std::string& adUnitId) {
    OnAdPaid(adValue, adUnitId);
    TrackingDefault::CheckAdMobRev(adValue);
}

// The default for these three events is a log line; formats that report them to the show callback
// add that in their own versions.
void AdmobViewModule::OnImpression(const std::string&) { Log::Info("Banner view recorded an impression."); }
void AdmobViewModule::OnFullScreenOpened(const std::string&) { Log::Info("Banner view full screen content opened."); }
void AdmobViewModule::OnFullScreenClosed(const std::string&) { Log::Info("Banner view full screen content closed."); }

// ---------------------------------------------------------------- banner

void AdUnitModuleBanner_Admob::SetUpUnit(const std::string& unitId) {
    // Decides whether the first loaded ad appears without a Show call. Without data the unit
    // starts hidden.
    _isBannerCurrentlyShows[unitId] = Data() && Data()->BannerDefaultShow;
}

AdmobViewModule::View AdUnitModuleBanner_Admob::MakeView(int, const std::string& unitId) {
    const bool adaptive = Data() && Data()->IsAdptiveBanner;
    // Chosen when the view is made. Later loads reuse that view, so a changed setting does not
    // reach a unit that already has one.
    const engine::AdSize size = adaptive ? engine::AdSize::CurrentOrientationAnchoredAdaptive(engine::AdSize::kFullWidth)
                                         : engine::AdSize::Banner();
    return Sdk().CreateBannerView(unitId, size, ConvertBannerPosition(Data()->BannerPosition));
}

void AdUnitModuleBanner_Admob::OnAdLoaded(const std::string& adUnitId) {
    Log::Info("{}==>Load ad {}  loaded ", kPrefix, FormatName());
    Raise(AdUnitEvent::OnLoaded, adUnitId);
    _unitRetryAttemps[adUnitId] = 0.f;
    View view = ViewOf(adUnitId);
    if (!view) return;
    // In such a build the banner stays hidden whatever its flag says, and the return also skips
    // the timed refresh.
    if (CheatBuild()) {
        view->Hide();
        return;
    }
    const int index = IndexOf(adUnitId);
    if (HasInterval(index)) {
        // Every load schedules the next, on screen or not.
        QueueOn(this, [index](AdUnitModuleBanner_Admob& me) {
            // The interval is read when the job runs, and nothing starts if it is gone by then.
            // With 30 seconds, a load is followed by a wait of 30, another load, and so on.
            if (std::optional<float> seconds = me.Interval(index)) me.StartCoroutine(me.waitLoadAd(*seconds, index));
        });
    }
    // The flag is applied after each load, so a banner hidden while its ad was loading stays
    // hidden.
    if (_isBannerCurrentlyShows[adUnitId]) view->Show();
    else view->Hide();
}

bool AdUnitModuleBanner_Admob::Show(int ID, AdShowCallback callback, const std::string&) {
    if (!::AdUnitModule::Show(ID, std::move(callback), "")) return false;
    const std::string id = UnitIdAt(ID);
    if (View view = ViewOf(id)) view->Show();
    // Set even when there is no view yet: the load that brings one then shows it.
    _isBannerCurrentlyShows[id] = true;
    return true;
}

void AdUnitModuleBanner_Admob::Hide(int ID) {
    const std::string id = UnitIdAt(ID);
    // Stops here for an unknown index, which would otherwise add an entry for an empty unit id to
    // the flags.
    if (id.empty()) return;
    if (View view = ViewOf(id)) view->Hide();
    _isBannerCurrentlyShows[id] = false;
}

// ---------------------------------------------------------------- collapsible banner

AdmobViewModule::View AdUnitModuleCollapse_Admob::MakeView(int, const std::string& unitId) {
    return Sdk().CreateBannerView(unitId, engine::AdSize::Banner(), ConvertBannerPosition(Data()->CollapsePosition));
}

engine::AdRequest AdUnitModuleCollapse_Admob::Request(const engine::BannerView& view) {
    engine::AdRequest request;
    // The request names the edge from the view's own position, with Top when the view reports
    // none. The id is new for each request, so no two loads share one.
    request.extras = {
        {"collapsible", engine::BannerAdPositionName(view.position().value_or(engine::BannerAdPosition::Top))},
        {"collapsible_request_id", engine::UuidSource::Next()}};
    return request;
}

void AdUnitModuleCollapse_Admob::OnAdLoaded(const std::string& adUnitId) {
    Log::Info("{}==>Load ad {}  loaded ", kPrefix, FormatName());
    Raise(AdUnitEvent::OnLoaded, adUnitId);
    _unitRetryAttemps[adUnitId] = 0.f;
    // No shown flag is consulted here: a successful load puts the view on screen, which is how the
    // request made by Show becomes visible.
    if (View view = ViewOf(adUnitId)) view->Show();
}

void AdUnitModuleCollapse_Admob::StartRetry(float delay, int ID) {
    // The module keeps one handle, so a new failure stops a wait that is still running and at most
    // one retry is pending.
    if (waitReload.IsRunning()) StopCoroutine(waitReload);
    waitReload = StartCoroutine(waitLoadAd(delay, ID));
}

// True means that the show was accepted and a load requested, not that a new ad is on screen yet.
bool AdUnitModuleCollapse_Admob::Show(int ID, AdShowCallback callback, const std::string&) {
    if (!::AdUnitModule::Show(ID, std::move(callback), "")) return false;
    // Every show asks for a new collapsible ad, shown when it loads.
    Load(ID);
    return true;
}

void AdUnitModuleCollapse_Admob::Hide(int ID) {
    if (View view = ViewOf(UnitIdAt(ID))) view->Hide();
}

void AdUnitModuleCollapse_Admob::OnImpression(const std::string& adUnitId) {
    // For this format the impression is what counts as Watched; the callback hears it before the
    // line is logged.
    InvokeCallback(IndexOf(adUnitId), AdUnitState::Watched);
    AdmobViewModule::OnImpression(adUnitId);
}

void AdUnitModuleCollapse_Admob::OnFullScreenOpened(const std::string& adUnitId) {
    // Open is reported when the full screen content opens, not when Show is called or the ad
    // loads.
    InvokeCallback(IndexOf(adUnitId), AdUnitState::Open);
    AdmobViewModule::OnFullScreenOpened(adUnitId);
}

void AdUnitModuleCollapse_Admob::OnFullScreenClosed(const std::string& adUnitId) {
    AdmobViewModule::OnFullScreenClosed(adUnitId);
    // The closed event goes out before the callback gets Closed, and it carries the unit id alone.
    moduleSDK()->EventCallback(_adFomart, AdUnitEvent::OnClosed, {adUnitId});
    InvokeCallback(IndexOf(adUnitId), AdUnitState::Closed);
}

// ---------------------------------------------------------------- MREC

AdmobViewModule::View AdUnitModuleMrecs_Admob::MakeView(int ID, const std::string& unitId) {
    const engine::AdSize size = engine::AdSize::MediumRectangle();
    // A custom position comes from the unit's own data, with the zero point when it has none. It
    // is converted with the screen's size and density at this moment, and the view keeps the
    // result.
    if (Data()->MrecsPosition == BannerPosition::Custom) {
        const AdUnitData* unit = UnitData(ID);
        engine::Engine& e = engine::Engine::Current();
        const BannerPoint at = MrecCustomPoint(unit ? unit->Position : engine::Vector2{}, e.screenWidth(),
                                               e.screenHeight(), e.screenDpi());
        return Sdk().CreateBannerView(unitId, size, at.x, at.y);
    }
    // Any other MREC position follows the banner's.
    return Sdk().CreateBannerView(unitId, size, ConvertBannerPosition(Data()->BannerPosition));
}

// Goes through the job queue and ends in Reload, which, unlike Load, never creates a view.
void AdUnitModuleMrecs_Admob::QueueReload(const std::string& unitId, float seconds) {
    QueueOn(this, [unitId, seconds](AdUnitModuleMrecs_Admob& me) { me.StartCoroutine(me.waitReloadAd(seconds, unitId)); });
}

void AdUnitModuleMrecs_Admob::OnAdLoaded(const std::string& adUnitId) {
    Log::Info("{}==>Load ad {}  loaded ", kPrefix, FormatName());
    Raise(AdUnitEvent::OnLoaded, adUnitId);
    _unitRetryAttemps[adUnitId] = 0.f;
    View view = ViewOf(adUnitId);
    if (!view) return;
    // A hidden unit keeps its new ad unseen. Returning here also ends the timed chain, since no
    // further reload is queued; the next Show can start one.
    if (CheatBuild() || !_isBannerCurrentlyShows[adUnitId]) {
        view->Hide();
        return;
    }
    const int index = IndexOf(adUnitId);
    // Reported for each load that arrives while the unit is shown, so one Show can bring several
    // OnShowed events and Open callbacks.
    Raise(AdUnitEvent::OnShowed, adUnitId);
    InvokeCallback(index, AdUnitState::Open);
    view->Show();
    if (!HasInterval(index)) return;
    const std::optional<float> seconds = Interval(index);
    // Only a positive interval repeats. With 30, the next reload comes 30 seconds after this load;
    // with 0, none is timed and Hide asks for the new ad instead.
    if (seconds && *seconds > 0.f) QueueReload(adUnitId, *seconds);
}

bool AdUnitModuleMrecs_Admob::Show(int ID, AdShowCallback callback, const std::string&) {
    if (!::AdUnitModule::Show(ID, std::move(callback), "")) return false;
    const std::string id = UnitIdAt(ID);
    // Set before the view is touched, so an ad that arrives after this call is shown even if there
    // was no view yet.
    _isBannerCurrentlyShows[id] = true;
    Raise(AdUnitEvent::OnShowed, id);
    InvokeCallback(ID, AdUnitState::Open);
    if (HasInterval(ID)) {
        // The interval is read when the job runs; a second show starts a second chain.
        QueueOn(this, [ID, id](AdUnitModuleMrecs_Admob& me) {
            if (std::optional<float> seconds = me.Interval(ID)) me.StartCoroutine(me.waitReloadAd(*seconds, id));
        });
    }
    if (View view = ViewOf(id)) view->Show();
    return true;
}

void AdUnitModuleMrecs_Admob::Hide(int ID) {
    const std::string id = UnitIdAt(ID);
    if (id.empty()) return;
    if (View view = ViewOf(id)) view->Hide();
    _isBannerCurrentlyShows[id] = false;
    // A running reload wait goes on; its load finds the unit hidden and leaves it so.
    if (!HasInterval(ID)) return;
    const std::optional<float> seconds = Interval(ID);
    // With an interval of 0 or less, hiding is the moment to fetch the next ad. The flag is
    // already false, so the ad loads unseen and waits for the next Show.
    if (seconds && *seconds <= 0.f) Reload(id);
}

// Loads into the existing view, whose handlers are already attached; a unit without a view is left
// alone.
void AdUnitModuleMrecs_Admob::Reload(const std::string& adID) {
    if (View view = ViewOf(adID)) view->LoadAd(Request(*view));
}

// The unit id is taken by value, because the job that started the wait, and its copy of the
// string, may be gone when the wait ends.
engine::Routine AdUnitModuleMrecs_Admob::waitReloadAd(float delay, std::string ID) {
    co_await engine::WaitForSeconds(delay);
    Reload(ID);
}

void AdUnitModuleMrecs_Admob::OnFullScreenOpened(const std::string& adUnitId) {
    AdmobViewModule::OnFullScreenOpened(adUnitId);
    // This event carries the view itself, unlike the OnShowed raised by Show and by a load. Open
    // is reported again here, for the full screen content.
    Raise(AdUnitEvent::OnShowed, adUnitId, ViewOf(adUnitId));
    InvokeCallback(IndexOf(adUnitId), AdUnitState::Open);
}

void AdUnitModuleMrecs_Admob::OnFullScreenClosed(const std::string& adUnitId) {
    AdmobViewModule::OnFullScreenClosed(adUnitId);
    // Mirrors the opening: log, event with the view, then the callback. Hiding the unit does not
    // come through here and reports no Closed.
    Raise(AdUnitEvent::OnClosed, adUnitId, ViewOf(adUnitId));
    InvokeCallback(IndexOf(adUnitId), AdUnitState::Closed);
}

}  // namespace QUAV
