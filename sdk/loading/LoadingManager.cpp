/*
 * Drives a progress bar from 0 to 100 and tells its listeners when it is full. Init resets the
 * flags, the bar and the callbacks to start a run; Update then adds a share for each frame's time,
 * and reaching 100 ends the run in OnBarValueChanged. Conditions do not move the bar themselves:
 * when the last flag is set, StopLoading changes the rate that Update uses. The bar is the slider
 * when there is one, else a pair of floats behind the same helpers. The coroutines wait for
 * _isLoadingStart, so conditions and callbacks may be handed in before Init.
 */
#include "sdk/loading/LoadingManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "sdk/CONSTANT.h"

namespace QUAV {

ENGINE_REGISTER_TYPE(LoadingManager, engine::Behaviour, "QUAV.LoadingManager");

using engine::Log;

namespace {
const std::string kPrefix = CONSTANT::Prefix;
}

void LoadingManager::VisitFields(engine::FieldVisitor& v) {
    Singleton<LoadingManager>::VisitFields(v);
    v.Field("_maxTimeLoading", _maxTimeLoading);
    v.Field("_numberCondition", _numberCondition);
    v.Field("_loadingPopUp", _loadingPopUp);
    v.Field("_loading", _loading);
    v.Field("_loadingText", _loadingText);
    v.Field("_versionText", _versionText);
}

// ---------------------------------------------------------------- the bar

float LoadingManager::loadingValue() const {
    if (auto* s = _loading.Get()) return s->value();
    return barValue_;
}

float LoadingManager::loadingMax() const {
    if (auto* s = _loading.Get()) return s->maxValue();
    return barMax_;
}

// With a slider, its change event leads to OnBarValueChanged; without one, this method makes that
// call itself. The clamp turns an overshoot into the exact maximum: 99.9 plus 0.2 becomes 100, as
// the equality test there needs.
void LoadingManager::SetBar(float v) {
    if (auto* s = _loading.Get()) {
        s->SetValue(v);
        return;
    }
    // The same rules as the slider: kept within [0, max], a change only when it differs.
    float c = std::clamp(v, 0.f, barMax_);
    if (c == barValue_) return;
    barValue_ = c;
    if (barListening_) OnBarValueChanged(c);
}

void LoadingManager::SetBarMax(float v) {
    if (auto* s = _loading.Get()) {
        s->SetMaxValue(v);
        return;
    }
    barMax_ = v;
    // Setting the value again pulls it down when the new maximum is lower.
    SetBar(barValue_);
}

void LoadingManager::ListenToBar() {
    if (auto* s = _loading.Get()) barConnection_ = s->onValueChanged.AddListener([this](float v) { OnBarValueChanged(v); });
    barListening_ = true;
}

void LoadingManager::StopListeningToBar() {
    if (auto* s = _loading.Get()) s->onValueChanged.RemoveAllListeners();
    barConnection_ = {};
    barListening_ = false;
}

// Reacts to exactly 100, so it relies on a maximum of 100 and on the bar being clamped to it.
void LoadingManager::OnBarValueChanged(float v) {
    if (v != 100.f) return;
    Log::Info(kPrefix + "==>Loading Done!<==");
    if (auto* popup = _loadingPopUp.Get()) popup->SetActive(false);
    // Both flags change before the callbacks run, so a callback that asks IsDone() gets true.
    _isLoadingStart = false;
    _isDone = true;
    if (_onDone.HasHandlers()) {
        try {
            _onDone.Raise(_conditionDone);
        } catch (const std::exception& e) {
            Log::Error(kPrefix + "==> callback ondone loading error: " + e.what() + " <==");
        }
    }
    StopListeningToBar();  // acts once per Init
}

// ---------------------------------------------------------------- frame

void LoadingManager::Start() {
    if (auto* t = _versionText.Get()) t->SetText(std::string("Version <color=red>") + engine::Application::version() + "</color>");
    engine::GameObject::DontDestroyOnLoad(gameObject());
}

void LoadingManager::Update() {
    const float dt = engine::Time::deltaTime();
    // A loading time of 0 or less fills what is left at once rather than dividing by zero.
    const float gain = _maxTimeLoading > 0.f ? _loadingMaxvalue * dt / _maxTimeLoading : _loadingMaxvalue;
    // With 100 to fill in 10 s, a frame of 0.02 s adds 0.2. Before the first Init the gain is 0,
    // because _loadingMaxvalue starts at 0.
    SetBar(loadingValue() + gain);
    if (auto* t = _loadingText.Get()) t->SetText(std::to_string(static_cast<long>(std::round(loadingValue()))) + "%");
}

// ---------------------------------------------------------------- operations

LoadingManager* LoadingManager::SetMaxTimeLoading(float maxTime) {
    _maxTimeLoading = maxTime;
    return this;
}

LoadingManager* LoadingManager::Init(int numberCondition, DoneCallback onDone) {
    // The count is kept, so a later Init without one uses it again.
    _numberCondition = numberCondition;
    return Init(std::move(onDone));
}

LoadingManager* LoadingManager::Init(DoneCallback onDone) {
    // StopLoading leaves _maxTimeLoading at 0.2, so a new run started without SetMaxTimeLoading
    // fills in 0.2 s.
    if (_maxTimeLoading == kStopTime)
        Log::Info(kPrefix +
                  "==><color=yellow>Your time loading is to fast! You should call SetMaxTimeLoading first!</color><==");
    Log::Info(kPrefix + "==>Loading Start!<==");
    // A count of 0 or less gives no flags; no id is then valid, and the bar runs on time alone
    // unless StopLoading is called.
    _conditionDone.assign(static_cast<size_t>(std::max(0, _numberCondition)), false);
    _isDone = false;
    // The fallback bar starts with a maximum of 1; left so, the clamp would keep it from the 100
    // that ends a run.
    SetBarMax(100.f);
    _loadingMaxvalue = 100.f;
    SetBar(0.f);
    // Listeners and callbacks of an earlier run go before the new ones are added, so a second Init
    // does not report twice.
    StopListeningToBar();
    _onDone.Clear();
    if (onDone) _onDone.Add(std::move(onDone));
    ListenToBar();
    if (auto* popup = _loadingPopUp.Get()) popup->SetActive(true);
    _isLoadingStart = true;
    return this;
}

LoadingManager* LoadingManager::DoneCondition(int id) {
    MarkCondition(id).Forget();
    return this;
}

engine::Task<void> LoadingManager::MarkCondition(int id) {
    co_await engine::BindTask(this);
    while (!_isLoadingStart) co_await engine::Delay(500);
    // The range is checked after the wait because Init sizes the flags.
    if (id < 0 || static_cast<size_t>(id) >= _conditionDone.size()) {
        Log::Error(kPrefix + "==> ID condition not exist, check number of conditon on inspector! <==");
        co_return;
    }
    // From 99 on it is too late to matter, and the flag stays as it is.
    if (loadingValue() >= 99.f) {
        Log::Warning(kPrefix + "==> Loading already stop, maybe check your game flow! <==");
        co_return;
    }
    _conditionDone[static_cast<size_t>(id)] = true;
    // With two conditions, id 0 leaves {true, false} and the bar keeps its pace; id 1 then leaves
    // no false and speeds it up.
    if (std::find(_conditionDone.begin(), _conditionDone.end(), false) == _conditionDone.end()) {
        Log::Info(kPrefix + "==> All condition is done! stop loading! <==");
        StopLoading();
    }
}

LoadingManager* LoadingManager::DoneConditionSelf(int id, std::function<bool()> predicate) {
    PollCondition(id, std::move(predicate)).Forget();
    return this;
}

engine::Task<void> LoadingManager::PollCondition(int id, std::function<bool()> predicate) {
    co_await engine::BindTask(this);
    int counter = 0;
    try {
        for (;;) {
            co_await engine::Delay(500);
            counter += 500;
            // The poll at 240000 still asks the predicate; the next one, at 240500, gives up.
            if (counter > 240000) break;
            // Time spent waiting for Init counts towards the limit, though the predicate is not
            // asked yet.
            if (!_isLoadingStart) continue;
            if (!predicate || predicate()) break;
        }
    } catch (const std::exception& e) {
        // A throwing predicate ends the polling, but the condition is still marked below.
        Log::Error(kPrefix + "==> Error on invoke predicate waitSelfDoneCondition, error: " + e.what() + "! <==");
    }
    co_await engine::Delay(1500);
    co_await MarkCondition(id);
}

void LoadingManager::StopLoading() {
    // A second call would spread the smaller remainder over another 0.2 s and slow the bar down,
    // so it is ignored.
    if (_maxTimeLoading == kStopTime) return;
    Log::Info(kPrefix + "==> <color=red>Force stop loading!</color> <==");
    // At 40 the remainder is 60, so Update adds 60 * 0.02 / 0.2 = 6 in a frame of 0.02 s and needs
    // ten such frames.
    _loadingMaxvalue = loadingMax() - loadingValue();
    _maxTimeLoading = kStopTime;
}

void LoadingManager::CallDone(const DoneCallback& fn) {
    if (!fn) return;
    try {
        fn(_conditionDone);
    } catch (const std::exception& e) {
        Log::Error(kPrefix + "==> callback ondone loading error: " + e.what() + " <==");
    }
}

// A late callback is called before this returns, with the flags as they stand. An earlier one
// waits in AddWhenStarted.
LoadingManager* LoadingManager::AddOnDoneLoadingAsync(DoneCallback callback) {
    if (loadingValue() >= 99.f) {
        CallDone(callback);
        return this;
    }
    AddWhenStarted(std::move(callback)).Forget();
    return this;
}

// Init clears the callback list, so one added before the run starts would be lost. After 480 waits
// of 500 ms it is added even if no run has started.
engine::Task<void> LoadingManager::AddWhenStarted(DoneCallback callback) {
    co_await engine::BindTask(this);
    int counter = 0;
    while (!_isLoadingStart && counter < 240000) {
        co_await engine::Delay(500);
        counter += 500;
    }
    if (callback) _onDone.Add(std::move(callback));
}

}  // namespace QUAV
