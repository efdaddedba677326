/*
 * Routes ad requests to the initialiser of the unit's network and decides whether a show may go
 * ahead. Start-up enters the handler tables, attaches and initialises the registered networks and
 * fills InitModules, which later routing reads. A show has to pass the capping, loaded and
 * already-showing checks; a refusal is queued for the caller and raised as OnShowFailed, an
 * accepted one goes to ShowAsync. Capping clocks and their interval functions sit in two tables,
 * both keyed by format and then unit index.
 */
#include "sdk/bridge/AdBridge.h"

#include <fmt/format.h>

#include <cmath>
#include <exception>
#include <stdexcept>

#include "engine/content/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/Find.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "sdk/CONSTANT.h"
#include "sdk/MainThreadJobQueue.h"
#include "sdk/QUAV_Data.h"
#include "sdk/consent/GDPRScript.h"
#include "sdk/networks/Init_.h"
#include "sdk/tracking/TrackingDefault.h"
#include "sdk/update/UpdateManager.h"

namespace QUAV {

ENGINE_REGISTER_TYPE(AdBridge, engine::Behaviour, "QUAV.AdBridge");

using engine::EnumName;
using engine::Log;

namespace {

const std::string kPrefix = CONSTANT::Prefix;


std::string ObjectText(const engine::Component* c) {
    if (!c) return "null";
    return c->gameObject()->name() + " (" + engine::TypeRegistry::Of(typeid(*c)).fullName + ")";
}

// Formats whose clocks restart at Closed rather than at the request to show.
// RestartFullScreenClocks names the same three, so the two lists have to change together.
bool IsFullScreen(AD_TYPE t) { return t == AD_TYPE::Aoa || t == AD_TYPE::Inter || t == AD_TYPE::Reward; }

}  // namespace

QUAV::QUAV_Data* AdBridge::QUAV_Data() const { return QUAV::QUAV_Data::Shared(); }

// ---------------------------------------------------------------- start-up

void AdBridge::OnCreated() {
    Singleton<AdBridge>::OnCreated();
    if (TryGetInstance() != this) return;  // a duplicate, going away
    engine::GameObject::DontDestroyOnLoad(gameObject());
    if (!engine::FindObjectOfType<GDPRScript>(true)) gameObject()->AddComponent<GDPRScript>();
    UpdateManager* updates = UpdateManager::Instant();
    Log::Info(kPrefix + fmt::format("Create Update Manager ==> {}", ObjectText(updates)));
    MainThreadJobQueue* queue = MainThreadJobQueue::wkr();
    Log::Info(kPrefix + fmt::format("Create main thread ==> {}", ObjectText(queue)));
    // Each format gets its full set of events before any initialiser is handed the table.
    // AddCallbackWhenReady waits for exactly these entries, so a format left out here would keep
    // its callers waiting.
    for (AD_TYPE format : engine::EnumValues<AD_TYPE>()) {
        WelmEventCallback table;
        table.EnterAllEvents();
        Callbacks.Set(format, std::move(table));
    }
    for (const engine::TypeInfo* cls : engine::TypeRegistry::ConcreteSubclasses(engine::TypeRegistry::Of<Init_>()))
        gameObject()->Attach(std::unique_ptr<engine::Component>(static_cast<engine::Component*>(cls->factory())));
    for (Init_* init : gameObject()->GetComponents<Init_>()) {
        try {
            init->InitSDK(QUAV_Data(), &Callbacks);
        } catch (...) {
            Log::Error("{}==> InitSDK of {} failed: {}", kPrefix, ObjectText(init), engine::ExceptionText(std::current_exception()));
        }
        // Entered even when InitSDK threw, so isInitDone and the routing still see the module. Set
        // replaces by key: of two initialisers reporting the same network, the later one stays.
        InitModules.Set(init->adNetWork(), init);
    }
    TrackingDefault::Instant()->Init();
}

// ---------------------------------------------------------------- routing

Init_* AdBridge::GetModule(AD_NETWORK ad_network) {
    // An entry whose initialiser is gone is treated like a missing one: both fall through to the
    // Base entry, and the result is null when that is absent too.
    if (const auto* found = InitModules.Find(ad_network))
        if (Init_* init = found->Get()) return init;
    if (const auto* base = InitModules.Find(AD_NETWORK::Base)) return base->Get();
    return nullptr;
}

// Picks the module by the network of the unit at index ID. With two units, 0 and 1 are accepted,
// while 2 or -1 throws. A format with no list goes to Base without an index check.
Init_* AdBridge::GetModule(AD_TYPE adType, int ID) {
    const ListAdUnitData* list = QUAV_Data()->adUnits.Find(adType);
    if (!list) return GetModule(AD_NETWORK::Base);
    const int count = static_cast<int>(list->AdUnitDatas.size());
    if (ID >= 0 && ID < count) {
        const AD_NETWORK network = list->AdUnitDatas[ID].network;
        // A network without a module class for the format is served by the simulated one.
        if (network != AD_NETWORK::Base && !Init_::HasModuleClass(adType, network)) return GetModule(AD_NETWORK::Base);
        return GetModule(network);
    }
    throw std::out_of_range(fmt::format("your {0} only has {1} IDs! \nwhat do u mean: \"Show {0} ID number {2}\"?",
                                        EnumName(adType), count, ID));
}

// Banner and MRecs are never held back by another ad. For the other formats, one showing unit in
// any network's module is enough, whatever its format.
bool AdBridge::IsAnyUnitShowing(AD_TYPE currentAdType) {
    if (currentAdType == AD_TYPE::Banner || currentAdType == AD_TYPE::MRecs) return false;
    for (auto& entry : InitModules) {
        Init_* init = entry.value.Get();
        if (!init) continue;
        for (auto& m : init->AdUnitModule())
            if (::AdUnitModule* module = m.value.Get(); module && module->IsUnitShowed()) return true;
    }
    return false;
}

bool AdBridge::isInitDone() {
    for (auto& entry : InitModules)
        if (Init_* init = entry.value.Get(); !init || !init->isInitDone()) return false;
    return true;
}

// ---------------------------------------------------------------- show

void AdBridge::ShowAd(AD_TYPE adType, int ID, AdShowCallback callback, bool isShowNoAd, const std::string& placement) {
    QUAV::QUAV_Data* data = QUAV_Data();
    // Cheat builds skip the real ad for everything but Reward: no module is asked, no capping
    // clock moves and ID is not checked.
    if (data->CHEAT_BUILD && adType != AD_TYPE::Reward) {
        Log::Info(kPrefix + fmt::format("==> Cheat ad {}!", EnumName(adType)));
        if (callback)
            MainThreadJobQueue::wkr()->AddJob([callback, ID] { callback(ID, AdUnitState::Open); },
                                              [callback, ID] { callback(ID, AdUnitState::Closed); },
                                              [callback, ID] { callback(ID, AdUnitState::Watched); });
        return;
    }
    Log::Info(kPrefix + fmt::format("==> AdBridge Call Show Ad {}!", EnumName(adType)));
    Init_* module = GetModule(adType, ID);

    std::string reason, line;
    float remain = 0.f;
    // The first failing check decides the reason and the later ones are not run, so the no-ad
    // notice needs capping to have passed first. A banner skips the loaded check.
    if (!checkCappingTime(remain, adType, 0)) {
        reason = "Capping_time";
        line = fmt::format("==> {} still capping time in {} seconds!", EnumName(adType), remain);
    } else if (adType != AD_TYPE::Banner && !module->IsAdLoaded(adType, ID)) {
        if (isShowNoAd) ShowNoAd();
        reason = "AD_not_ready";
        line = fmt::format("==> Ad {}_{} not loaded yet !", EnumName(adType), EnumName(module->adNetWork()));
    } else if (IsAnyUnitShowing(adType)) {
        reason = "Another_AD_showing";
        line = fmt::format("==> Other ad showing, skip this {} !", EnumName(adType));
    }

    if (!reason.empty()) {
        Log::Info(kPrefix + line);
        // The caller hears None before the event's handlers run.
        if (callback) MainThreadJobQueue::wkr()->AddJob([callback, ID] { callback(ID, AdUnitState::None); });
        // Handlers must cast to these types: entry 0 is an int here, entry 1 a std::string, and
        // entry 2 an empty std::any when the placement text is empty.
        module->EventCallback(adType, AdUnitEvent::OnShowFailed, {ID, reason, PlacementEntry(GivenPlacement(placement))});
        return;
    }

    AdShowCallback shown = callback;
    if (IsFullScreen(adType)) {
        // The clocks restart at Closed whatever the caller's own callback did.
        engine::Ref<AdBridge> self(this);
        shown = [callback, self](int id, AdUnitState state) {
            std::exception_ptr failure;
            if (callback) {
                try {
                    callback(id, state);
                } catch (...) {
                    // Held until the clocks have restarted, then rethrown, so the code that runs
                    // the callback still learns of the failure.
                    failure = std::current_exception();
                }
            }
            if (state == AdUnitState::Closed)
                if (AdBridge* me = self.Get()) me->RestartFullScreenClocks();
            if (failure) std::rethrow_exception(failure);
        };
    } else {
        ResetCappingTime(ID, adType);
    }
    // PreOpen is told directly, before the module starts; a throwing callback is logged here and
    // the show still goes on.
    try {
        if (shown) shown(ID, AdUnitState::PreOpen);
    } catch (...) {
        Log::Error("Error on invoke PreOpen: " + engine::ExceptionText(std::current_exception()));
    }
    module->ShowAsync(adType, shown, ID, placement);
}

void AdBridge::RestartFullScreenClocks() { ResetCappingTime(std::vector<AD_TYPE>{AD_TYPE::Inter, AD_TYPE::Aoa, AD_TYPE::Reward}); }

// ---------------------------------------------------------------- capping

void AdBridge::SetCappingTime(CappingInterval time, AD_TYPE adType, bool isShowStart, int ID) {
    const LocalDateTime now = LocalDateTime::Now();
    if (!_cappingTimeCounts.ContainsKey(adType)) {
        OrderedMap<int, std::optional<LocalDateTime>> clocks;
        clocks.Set(ID, now);
        _cappingTimeCounts.Set(adType, std::move(clocks));
        OrderedMap<int, CappingInterval> intervals;
        intervals.Set(ID, time);
        _cappingTimes.Set(adType, std::move(intervals));
    }
    auto& clocks = _cappingTimeCounts.At(adType);
    if (!clocks.ContainsKey(ID)) clocks.Set(ID, now);
    // With isShowStart the clock is left unset and the first show is free; otherwise it starts
    // now, so a 30 second interval blocks the unit for its first 30 seconds.
    clocks.Set(ID, isShowStart ? std::optional<LocalDateTime>() : std::optional<LocalDateTime>(now));
    auto* intervals = _cappingTimes.Find(adType);
    if (!intervals) intervals = &_cappingTimes.Set(adType, {});
    // The function is stored, not its value: each capping check calls it again, so a changed
    // interval takes effect without another SetCappingTime.
    intervals->Set(ID, std::move(time));
}

void AdBridge::ResetCappingTime(int ID, AD_TYPE adType) {
    auto* clocks = _cappingTimeCounts.Find(adType);
    if (!clocks) return;
    // Only a unit that SetCappingTime has entered is restarted; others stay uncapped. An unset
    // clock is started too, which is how a free first show leads into normal capping.
    if (auto* clock = clocks->Find(ID)) *clock = LocalDateTime::Now();
}

void AdBridge::ResetCappingTime(AD_TYPE adType) {
    auto* clocks = _cappingTimeCounts.Find(adType);
    if (!clocks) return;
    const LocalDateTime now = LocalDateTime::Now();
    for (auto& entry : *clocks) entry.value = now;
}

void AdBridge::ResetCappingTime(const std::vector<AD_TYPE>& adTypes) {
    for (AD_TYPE t : adTypes) ResetCappingTime(t);
}

// Null means the unit has no clock entry; a pointer to an empty optional means it is entered but
// free. The pointer leads into the map's storage, so it must not be kept across a SetCappingTime
// call.
const std::optional<LocalDateTime>* AdBridge::CappingClock(AD_TYPE adType, int ID) const {
    const auto* clocks = _cappingTimeCounts.Find(adType);
    return clocks ? clocks->Find(ID) : nullptr;
}

// False means there is no usable interval, and `seconds` must then be ignored: it may already hold
// the rejected value.
bool AdBridge::TryGetCappingInterval(AD_TYPE adType, int ID, float& seconds) const {
    const auto* intervals = _cappingTimes.Find(adType);
    const CappingInterval* fn = intervals ? intervals->Find(ID) : nullptr;
    if (!fn || !*fn) return false;
    try {
        seconds = (*fn)();
    } catch (...) {
        Log::Error("{}==> The capping interval of {} unit {} could not be read: {}", kPrefix, EnumName(adType), ID,
                   engine::ExceptionText(std::current_exception()));
        return false;
    }
    // A NaN would make the `timeRemain <= 0` test false every time and keep the unit blocked, so
    // it is refused here along with infinities.
    if (!std::isfinite(seconds)) {
        Log::Error("{}==> The capping interval of {} unit {} is not a number", kPrefix, EnumName(adType), ID);
        return false;
    }
    return true;
}

// With an interval of 30 and 12 seconds elapsed, timeRemain is 18 and the result false; at 30 it
// is 0 and the unit is free, and at 40 it is -10. Exits before the subtraction report 0 and true.
bool AdBridge::checkCappingTime(float& timeRemain, AD_TYPE adType, int ID) {
    timeRemain = 0.f;
    if (adType == AD_TYPE::Banner || adType == AD_TYPE::MRecs) return true;
    const auto* clocks = _cappingTimeCounts.Find(adType);
    if (!clocks || !_cappingTimes.ContainsKey(adType)) return true;
    const auto* clock = clocks->Find(ID);
    if (!clock || !clock->has_value()) return true;
    // The subtraction is done in double: near 1.7 billion seconds neighbouring floats lie 128
    // apart, so narrowing the two times first would lose short intervals.
    const float elapsed = static_cast<float>(LocalDateTime::Now().SecondsSince(**clock));
    float interval = 0.f;
    // An interval that cannot be read leaves the unit free.
    if (!TryGetCappingInterval(adType, ID, interval)) return true;
    timeRemain = interval - elapsed;
    Log::Info(kPrefix + fmt::format("==> Check capping: time remain: {} -- count time: {} ", timeRemain, elapsed));
    return timeRemain <= 0.f;
}

bool AdBridge::checkCappingTime(AD_TYPE adType) {
    float remain = 0.f;
    return checkCappingTime(remain, adType, 0);
}

// ---------------------------------------------------------------- hide, load, query

void AdBridge::HideAd(AD_TYPE adType, int ID) {
    Init_* module = GetModule(adType, ID);
    if (module->isInitDone()) {
        module->Hide(adType, ID);
        return;
    }
    Log::Warning(fmt::format("Module {} not init done yet! can't hide {} - ID {}.", EnumName(module->adNetWork()),
                             EnumName(adType), ID) +
                 "If this not affect your logic then all be fine! Ignore this!");
}

void AdBridge::LoadAd(AD_TYPE adType, int ID) { GetModule(adType, ID)->Load(adType, ID); }

bool AdBridge::IsAdLoaded(AD_TYPE adType, int ID) {
    Init_* module = GetModule(adType, ID);
    Log::Info(kPrefix + "==>check ad loaded " + std::string(EnumName(module->adNetWork())));
    return module->IsAdLoaded(adType, ID);
}

void AdBridge::SetReload(bool isReload, const std::vector<AD_TYPE>& aD_TYPEs) {
    auto& reload = QUAV_Data()->KeepTryReload;
    for (AD_TYPE t : aD_TYPEs)
        if (bool* v = reload.Find(t)) *v = isReload;
}

void AdBridge::AddCallback(AD_TYPE aD_TYPE, AdUnitEvent adUnitState, EventHandler handler) {
    AddCallbackWhenReady(aD_TYPE, adUnitState, std::move(handler)).Forget();
}

// Polls until start-up has entered the format and then the event, so callers may subscribe before
// OnCreated has run. Events raised while it waits do not reach the handler.
engine::Task<void> AdBridge::AddCallbackWhenReady(AD_TYPE aD_TYPE, AdUnitEvent adUnitState, EventHandler handler) {
    co_await engine::BindTask(this);
    while (!Callbacks.ContainsKey(aD_TYPE)) co_await engine::Delay(kAddCallbackPollMs);
    while (!Callbacks.At(aD_TYPE).Event.ContainsKey(adUnitState)) co_await engine::Delay(kAddCallbackPollMs);
    Callbacks.At(aD_TYPE).Add(adUnitState, std::move(handler));
}

// ---------------------------------------------------------------- focus and gesture

void AdBridge::OnApplicationFocus(bool hasFocus) {
    // A clock entered for Aoa unit 0 counts from the loss of focus: with a 30 second interval,
    // returning after 12 seconds leaves 18 to wait.
    if (!hasFocus) ResetCappingTime(0, AD_TYPE::Aoa);
    const AppState state = hasFocus ? AppState::Foreground : AppState::Background;
    engine::GameObject* own = gameObject();
    try {
        engine::Engine::Current().ForEachActiveBehaviour([&](engine::Component& c) {
            if (c.gameObject() == own) return;
            if (auto* listener = dynamic_cast<IAppStateChange*>(&c)) listener->OnAppStateChanged(state);
        });
    } catch (...) {
        Log::Error("{}==> OnAppStateChanged failed: {}", kPrefix, engine::ExceptionText(std::current_exception()));
    }
}

void AdBridge::Update() {
    QUAV::QUAV_Data* data = QUAV_Data();
    if (!data->IsMediationDebugger) return;
    const int touches = engine::Input::touchCount();
    if (touches < 3) {
        _devTapCount = 0;
        return;
    }
    const int width = engine::Screen::width();
    auto spread = [] {
        engine::Vector2 d = engine::Input::GetTouch(0).position - engine::Input::GetTouch(1).position;
        return std::sqrt(d.x * d.x + d.y * d.y);
    };
    Log::Info(kPrefix + fmt::format("===> 3 finger trigger {}--{}--{}", _devTapCount, width, spread()));
    // The fourth touch is a tap beside three held fingers. Lifting it leaves three touches, so the
    // count survives to the next tap; dropping below three clears it.
    if (touches == 4 && engine::Input::GetTouch(3).phase == engine::TouchPhase::Ended) ++_devTapCount;
    if (_devTapCount >= 5) {
        _devTapCount = 0;
        // The distance between the first two touches picks the debugger: on a screen 1080 wide,
        // under 540 opens the configured network's, 540 or more Admob's.
        if (spread() < static_cast<float>(width / 2)) {
            OpenDebugger(data->MEDIATION_NETWORK);
        } else {
            Log::Info(kPrefix + "===> Open admob Debugger");
            OpenDebugger(AD_NETWORK::Admob);
        }
    }
}

void AdBridge::OpenDebugger(AD_NETWORK network) {
    // Searched directly instead of through GetModule, whose Base fallback would open another
    // network's debugger in place of the warning.
    const auto* found = InitModules.Find(network);
    Init_* init = found ? found->Get() : nullptr;
    if (!init) {
        Log::Warning("{}==> No initialiser of {} to open a debugger for", kPrefix, EnumName(network));
        return;
    }
    try {
        init->ShowAdDebugger();
    } catch (...) {
        Log::Error("{}==> The {} debugger could not open: {}", kPrefix, EnumName(network), engine::ExceptionText(std::current_exception()));
    }
}

// ---------------------------------------------------------------- the no-ad notice

void AdBridge::ShowNoAd() {
    // The notice and its canvas are each built on first use and again if they have since been
    // destroyed. A missing resource returns before anything is cached, so the next call tries
    // again.
    if (!_noAdText) {
        auto* original = engine::Resources::Load<engine::GameObject>("AD/NoAd");
        if (!original) return;
        engine::GameObject* notice = engine::GameObject::Instantiate(original);
        notice->SetActive(false);
        _noAdText = notice;
    }
    if (!_topCanvas) {
        engine::GameObject* go = engine::GameObject::Create("NoAdCanvas");
        go->AddComponent<engine::RectTransform>();
        auto* scaler = go->AddComponent<engine::CanvasScaler>();
        scaler->uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
        scaler->referenceResolution = {1920.f, 1080.f};
        // No raycaster: the event system raycasts every canvas.
        auto* canvas = go->AddComponent<engine::Canvas>();
        canvas->renderMode = engine::Canvas::RenderMode::ScreenSpaceOverlay;
        canvas->sortingOrder = kNoAdSortingOrder;
        canvas->Refresh();
        _topCanvas = canvas;
    }
    engine::GameObject* notice = _noAdText.Get();
    notice->transform()->SetParent(_topCanvas->transform(), false);
    notice->SetActive(true);
}

}  // namespace QUAV
