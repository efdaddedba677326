/*
 * Loads, shows and reloads full-screen ads, keeping at most one ad object for each unit id. Init
 * prepares each unit and starts its load; the answer either stores the ad with its event handlers
 * or schedules a retry with a growing delay. Service callbacks go through Init_::OnMainThread and
 * find the module again there, so unit state changes in one place. A closed ad or a failed display
 * leads back to Load. The app-open module adds an expiry time to this cycle.
 */
#include "sdk/networks/AdmobFullScreenModules.h"

#include <exception>
#include <stdexcept>

#include "engine/async/Waits.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "sdk/CONSTANT.h"
#include "sdk/MainThreadJobQueue.h"
#include "sdk/QUAV_Data.h"
#include "sdk/networks/Init_.h"
#include "sdk/tracking/TrackingDefault.h"

namespace QUAV {

ENGINE_REGISTER_TYPE(AdmobFullScreenModule, ::AdUnitModule, "QUAV.AdmobFullScreenModule");
ENGINE_REGISTER_TYPE(AdUnitModuleAoa_Admob, AdmobFullScreenModule, "QUAV.AdUnitModuleAoa_Admob");
ENGINE_REGISTER_TYPE(AdUnitModuleInter_Admob, AdmobFullScreenModule, "QUAV.AdUnitModuleInter_Admob");
ENGINE_REGISTER_TYPE(AdUnitModuleReward_Admob, AdmobFullScreenModule, "QUAV.AdUnitModuleReward_Admob");

using engine::Log;

namespace {
const std::string kPrefix = CONSTANT::Prefix;
}  // namespace

std::string AdmobFullScreenModule::FormatName() const { return std::string(engine::EnumName(_adFomart)); }

::AdUnitModule* AdmobFullScreenModule::Init(Init_* ModuleSDK, AD_TYPE aD_TYPE, const std::vector<std::string>& unitIDs) {
    ::AdUnitModule::Init(ModuleSDK, aD_TYPE, unitIDs);
    for (const std::string& id : unitIDs) {
        // A repeated id throws, and so does a second Init with the same ids. Units handled before
        // the repeated one are already set up and loading by then.
        if (_unitObjs.count(id))
            throw std::invalid_argument("An entry with the same unit id has already been added: " + id);
        SetUpUnit(id);
        _unitObjs[id] = nullptr;
        _unitRetryAttemps[id] = 0.f;
        // Load takes the position in the format's whole list, not in unitIDs. A module whose only
        // unit is fourth in the configuration calls Load(3).
        Load(IndexOf(id));
    }
    return this;
}

// The order matters: the entry must hold an ad before CanShowAd is called on it. Fresh is the hook
// through which app-open ads are turned down after their expiry time.
bool AdmobFullScreenModule::HoldsShowableAd(const std::string& unitId) const {
    auto it = _unitObjs.find(unitId);
    return it != _unitObjs.end() && it->second && Fresh(unitId) && it->second->CanShowAd();
}

bool AdmobFullScreenModule::IsLoaded(int ID) {
    const std::string id = UnitIdAt(ID);
    return !id.empty() && HoldsShowableAd(id);
}

void AdmobFullScreenModule::Load(int ID) {
    const std::string id = UnitIdAt(ID);
    if (id.empty()) {
        Log::Error("{}==> {} has no unit at index {} to load <==", kPrefix, FormatName(), ID);
        return;
    }
    Log::Info(kPrefix + "==> Start load " + FormatName() + " ID:" + id + " <==");
    // A unit that already holds a showable ad makes no new request, so a late retry ends here.
    if (HoldsShowableAd(id)) return;
    auto it = _unitObjs.find(id);
    if (it != _unitObjs.end() && it->second) {
        // An ad that is held but can't be shown is destroyed and its slot emptied before the
        // request, so the unit counts as not loaded until the answer arrives.
        it->second->Destroy();
        it->second = nullptr;
    }
    Log::Info(words().loading);
    engine::Ref<AdmobFullScreenModule> self(this);
    engine::MobileAdsService::Current().LoadFullScreenAd(
        kind(), id, engine::AdRequest{}, [self, id](Ad ad, std::optional<engine::AdError> error) {
            // The module is looked up only when the main-thread job runs, so an answer for a
            // destroyed module is dropped. The inner lambda is mutable because the ad and the
            // error are moved out of it.
            Init_::OnMainThread([self, id, ad = std::move(ad), error = std::move(error)]() mutable {
                if (AdmobFullScreenModule* me = self.Get()) me->HandleLoadAnswer(id, std::move(ad), std::move(error));
            });
        });
}

void AdmobFullScreenModule::HandleLoadAnswer(const std::string& unitId, Ad ad, std::optional<engine::AdError> error) {
    if (error || !ad) {
        Log::Error(std::string(words().failed) + (error ? error->message : std::string()));
        // An answer with neither an ad nor an error is still a failed load, and retried as one.
        OnAdLoadFailedEvent(error ? *error : engine::AdError{-1, "no ad and no error"}, unitId);
        return;
    }
    Log::Info("{}==>Load ad {} success! <==", kPrefix, FormatName());
    AdEventData data{unitId, ad->GetResponseInfo()};
    // App-open ads are loaded without a placement in the event data; the other formats add the
    // last one stored by Show.
    if (!isAppOpen()) data.push_back(PlacementEntry(_placement));
    moduleSDK()->EventCallback(_adFomart, AdUnitEvent::OnLoaded, std::move(data));
    // Success ends the failure series, so the next failed load waits 2 seconds again.
    _unitRetryAttemps[unitId] = 0.f;
    // The expiry time is set before the ad is stored, because Fresh would otherwise reject it.
    // Subscribe has to come before the move below, which leaves `ad` empty.
    OnAdAccepted(unitId);
    Subscribe(ad, unitId);
    _unitObjs[unitId] = std::move(ad);
}

void AdmobFullScreenModule::Subscribe(const Ad& ad, const std::string& unitId) {
    // The ad's handlers hold it weakly: the ad owns them.
    engine::Ref<AdmobFullScreenModule> self(this);
    std::weak_ptr<engine::FullScreenAd> weak = ad;
    // Wraps a handler so that it runs as a main-thread job, with the module looked up there and
    // the unit id passed along. If the module is gone, the event is dropped. The ad itself may be
    // gone by then too, so handlers can receive a null ad.
    auto marshal = [self, unitId](auto fn) {
        Init_::OnMainThread([self, unitId, fn = std::move(fn)] {
            if (AdmobFullScreenModule* me = self.Get()) fn(*me, unitId);
        });
    };
    ad->OnAdPaid.Add([marshal, weak](engine::AdValue value) {
        marshal([weak, value](AdmobFullScreenModule& me, const std::string& id) { me.OnAdPaid(weak.lock(), value, id); });
    });
    // The temporary returned by words() is gone when the event fires, but the pointer stays valid
    // because it refers to a string literal.
    const char* impression = words().impression;
    ad->OnAdImpressionRecorded.Add([marshal, impression] {
        marshal([impression](AdmobFullScreenModule&, const std::string&) { Log::Info(impression); });
    });
    ad->OnAdClicked.Add([marshal, weak] {
        marshal([weak](AdmobFullScreenModule& me, const std::string& id) { me.OnAdClickedEvent(weak.lock(), id); });
    });
    ad->OnAdFullScreenContentOpened.Add([marshal, weak] {
        marshal([weak](AdmobFullScreenModule& me, const std::string& id) { me.OnAdDisplayedEvent(weak.lock(), id); });
    });
    ad->OnAdFullScreenContentClosed.Add([marshal, weak] {
        marshal([weak](AdmobFullScreenModule& me, const std::string& id) { me.OnAdDismissedEvent(weak.lock(), id); });
    });
    ad->OnAdFullScreenContentFailed.Add([marshal, weak](engine::AdError error) {
        marshal([weak, error](AdmobFullScreenModule& me, const std::string& id) {
            me.OnAdDisplayFailedEvent(weak.lock(), error, id);
        });
    });
}

void AdmobFullScreenModule::OnAdLoadFailedEvent(const engine::AdError& error, const std::string& adUnitId) {
    Log::Error("{}==>Load ad {}  failed, code: {} <==", kPrefix, FormatName(), error.code);
    moduleSDK()->EventCallback(_adFomart, AdUnitEvent::OnLoadFailed,
                               {adUnitId, error.message, PlacementEntry(_placement)});
    if (isAppOpen()) {
        // Only app-open ads consult this setting, and only an explicit false stops the retries. A
        // missing entry or missing configuration means the retry goes ahead.
        const bool* keep = moduleSDK()->QUAV_Data() ? moduleSDK()->QUAV_Data()->KeepTryReload.Find(_adFomart) : nullptr;
        if (keep && !*keep) return;
    }
    // The count is raised before the delay is worked out: failures in a row wait 2, 4, 8, 16, 32
    // and then 64 seconds.
    const float delay = LoadRetryBackoff::Next(_unitRetryAttemps[adUnitId]);
    const int index = IndexOf(adUnitId);
    // The routine is started from a queued job, not directly inside the load answer.
    QueueOn(this, [delay, index](AdmobFullScreenModule& me) { me.StartCoroutine(me.waitLoadAd(delay, index)); });
}

engine::Routine AdmobFullScreenModule::waitLoadAd(float delay, int ID) {
    co_await engine::WaitForSeconds(delay);
    // If another call has filled the unit during the delay, Load returns without a new request.
    Load(ID);
}

bool AdmobFullScreenModule::Show(int ID, AdShowCallback callback, const std::string& placement) {
    // Copied before the callback is moved into the base call, because the reward handler needs
    // this show's own callback later.
    const AdShowCallback own = callback;
    if (!::AdUnitModule::Show(ID, std::move(callback), isAppOpen() ? std::string() : placement)) return false;
    const std::string id = UnitIdAt(ID);
    // An accepted show has passed IsLoaded, so the entry holds an ad. The local copy keeps that ad
    // alive during Show even if the entry is replaced meanwhile.
    Ad ad = _unitObjs[id];
    // Interstitial and rewarded ads count as showing from the request on; an app-open ad does so
    // only from its displayed event.
    if (!isAppOpen()) _isUnitShowed = true;
    if (kind() == engine::FullScreenAdKind::Rewarded) {
        engine::Ref<AdmobFullScreenModule> self(this);
        // Index, callback and unit id travel with this show, so a later Show that replaces the
        // stored callback can't redirect the reward.
        ad->Show([self, ID, own, id](engine::AdReward) {
            Init_::OnMainThread([self, ID, own, id] {
                if (AdmobFullScreenModule* me = self.Get()) me->OnRewardEarned(ID, own, id);
            });
        });
    } else {
        ad->Show();
    }
    return true;
}

void AdmobFullScreenModule::OnRewardEarned(int ID, const AdShowCallback& callback, const std::string& unitId) {
    // The reward belongs to the show that earned it, not to the stored callback.
    try {
        if (callback) callback(ID, AdUnitState::Watched);
        // The event comes after the caller has been told. An exception from either step is logged
        // here and does not reach the main-thread job.
        moduleSDK()->EventCallback(_adFomart, AdUnitEvent::OnRewarded, {unitId});
    } catch (...) {
        Log::Error("{}==> {} reward handling failed with an exception: {}", kPrefix, FormatName(),
                   engine::ExceptionText(std::current_exception()));
    }
}

void AdmobFullScreenModule::OnAdDisplayedEvent(const Ad& ad, const std::string& adUnitId) {
    Log::Info("{}==>Show ad {}  success! <==", kPrefix, FormatName());
    _isUnitShowed = true;
    moduleSDK()->EventCallback(_adFomart, AdUnitEvent::OnShowed, {adUnitId, ad, PlacementEntry(_placement)});
    // Events carry a unit id while show callbacks expect an index, so the id is turned back into
    // its position in the whole list.
    InvokeCallback(IndexOf(adUnitId), AdUnitState::Open);
}

void AdmobFullScreenModule::OnAdClickedEvent(const Ad& ad, const std::string& adUnitId) {
    if (isAppOpen()) Log::Info("[Pelmar3rdLib]==>Click open/resume success! <==");
    Log::Info("{}==>Click ad {} success! <==", kPrefix, FormatName());
    moduleSDK()->EventCallback(_adFomart, AdUnitEvent::OnClick, {adUnitId, ad, PlacementEntry(_placement)});
    InvokeCallback(IndexOf(adUnitId), AdUnitState::Click);
}

void AdmobFullScreenModule::OnAdDisplayFailedEvent(const Ad&, const engine::AdError& error, const std::string& adUnitId) {
    Log::Error("{}==>show ad {} failed, code: {} <==", kPrefix, FormatName(), error.code);
    const bool interstitial = kind() == engine::FullScreenAdKind::Interstitial;
    if (interstitial) _isUnitShowed = false;
    moduleSDK()->EventCallback(_adFomart, AdUnitEvent::OnShowFailed,
                               {adUnitId, error.message, PlacementEntry(_placement)});
    if (kind() == engine::FullScreenAdKind::Rewarded) _isUnitShowed = false;
    const int index = IndexOf(adUnitId);
    // The caller hears of the interruption before the replacement load starts.
    InvokeCallback(index, AdUnitState::Interupt);
    Load(index);
}

void AdmobFullScreenModule::OnAdDismissedEvent(const Ad& ad, const std::string& adUnitId) {
    Log::Info("{}==> ad {} - ID:{} close! <==", kPrefix, FormatName(), adUnitId);
    // Cleared before the event and the callbacks, so code they run already sees the ad as no
    // longer showing and may ask for another.
    _isUnitShowed = false;
    moduleSDK()->EventCallback(_adFomart, AdUnitEvent::OnClosed, {adUnitId, ad, PlacementEntry(_placement)});
    const int index = IndexOf(adUnitId);
    InvokeCallback(index, AdUnitState::Closed);
    // An interstitial earns no reward, so closing it counts as watched: the caller gets Closed and
    // then Watched. A rewarded ad reports Watched only through OnRewardEarned.
    if (kind() == engine::FullScreenAdKind::Interstitial) InvokeCallback(index, AdUnitState::Watched);
    // Comes last, after the callbacks, and fills the slot for the next show.
    Load(index);
}

void AdmobFullScreenModule::OnAdPaid(const Ad&, const engine::AdValue& adValue, const std::string& adUnitId) {
    Log::Info("{}==> ad {} paid! <==", kPrefix, FormatName());
    moduleSDK()->EventCallback(_adFomart, AdUnitEvent::OnPaid, {adUnitId, adValue, PlacementEntry(_placement)});
    // Revenue tracking receives the paid value directly, in addition to the event above.
    TrackingDefault::CheckAdMobRev(adValue);
}

// ---------------------------------------------------------------- app-open

void AdUnitModuleAoa_Admob::SetUpUnit(const std::string& unitId) { _expireTimes[unitId] = LocalDateTime::Now(); }

// SetUpUnit stores the current time as the expiry, and the comparison is strict, so a unit is not
// fresh until an ad has been accepted. An unknown unit is not fresh either.
bool AdUnitModuleAoa_Admob::Fresh(const std::string& unitId) const {
    auto it = _expireTimes.find(unitId);
    return it != _expireTimes.end() && LocalDateTime::Now().seconds < it->second.seconds;
}

void AdUnitModuleAoa_Admob::OnAdAccepted(const std::string& unitId) {
    // The lifetime runs from the moment the ad was accepted, not from the request: accepted at
    // second 1000, it is fresh while the clock is below 1000 + kFreshSeconds.
    _expireTimes[unitId] = LocalDateTime{LocalDateTime::Now().seconds + kFreshSeconds};
    // Clearing the mark lets the new ad queue one reload of its own when it expires.
    staleReloadQueued_.erase(unitId);
}

bool AdUnitModuleAoa_Admob::IsLoaded(int ID) {
    const std::string id = UnitIdAt(ID);
    if (id.empty()) return false;
    auto it = _unitObjs.find(id);
    // The insert succeeds only the first time, so frequent polling queues a single reload for a
    // stale ad. It has to stay last in the condition; earlier, it would mark units whose ad is
    // still fresh.
    if (it != _unitObjs.end() && it->second && !Fresh(id) && staleReloadQueued_.insert(id).second) {
        // A stale ad is replaced, but not from here: Load itself asks whether the unit is loaded.
        engine::Ref<AdUnitModuleAoa_Admob> self(this);
        // Held weakly so that the job can recognise the same ad without keeping it alive.
        std::weak_ptr<engine::FullScreenAd> stale = it->second;
        MainThreadJobQueue::wkr()->AddJob([self, id, stale, ID] {
            AdUnitModuleAoa_Admob* me = self.Get();
            if (!me) return;
            auto held = me->_unitObjs.find(id);
            // Nothing to do when something else replaced it meanwhile.
            if (held != me->_unitObjs.end() && held->second && held->second == stale.lock()) me->Load(ID);
        });
    }
    // A stale ad gives false at once, so a show in the meantime is refused while the reload is
    // pending.
    return HoldsShowableAd(id);
}

AdmobFullScreenModule::Words AdUnitModuleAoa_Admob::words() const {
    // The second text ends in a separator because HandleLoadAnswer appends the error message
    // directly to it.
    return {"Loading the app open ad.", "app open ad failed to load an ad with error : ",
            "App open ad recorded an impression."};
}

AdmobFullScreenModule::Words AdUnitModuleInter_Admob::words() const {
    return {"Loading the interstitial ad.", "interstitial ad failed to load an ad with error : ",
            "Interstitial ad recorded an impression."};
}

AdmobFullScreenModule::Words AdUnitModuleReward_Admob::words() const {
    return {"Loading the rewarded ad.", "rewarded ad failed to load an ad with error : ",
            "Rewarded ad recorded an impression."};
}

}  // namespace QUAV
