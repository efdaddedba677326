/*
 * Brings remote configuration up through a chain of client callbacks, from dependency check to
 * fetch to activation, which ends by copying the values into the shared table and raising an
 * atomic flag. Client reads and analytics sends poll that flag before they go on, so a chain that
 * stops early leaves them waiting for their full time limit. The table read skips the flag and
 * uses whatever the table holds. Level start stores the state that the per-frame update and level
 * end work from.
 */
#include "sdk/remote/FireBaseBridge.h"

#include <fmt/format.h>

#include <algorithm>
#include <future>
#include <memory>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "sdk/CONSTANT.h"
#include "sdk/MainThreadJobQueue.h"

namespace QUAV {

ENGINE_REGISTER_TYPE(FireBaseBridge, engine::Behaviour, "QUAV.FireBaseBridge");

using engine::Log;

namespace {

const std::string kPrefix = CONSTANT::Prefix;

// Fields are zero-padded to a fixed width: 0 seconds gives "1970-01-01 00:00:00".
std::string UtcText(int64_t unixSeconds) {
    engine::DateTime t = engine::DateTime::FromUnixSeconds(unixSeconds);
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", t.year, t.month, t.day, t.hour, t.minute, t.second);
}

engine::RemoteConfigService& Client() { return engine::RemoteConfigService::Current(); }

// A std::exception from the service is logged and stops here. That matters for sends run from the
// job queue, which execute outside the try block of the coroutine that queued them.
void SendGuarded(const std::string& name, const std::vector<engine::AnalyticsParameter>& parameters) {
    try {
        if (parameters.empty()) engine::AnalyticsService::Current().LogEvent(name);
        else engine::AnalyticsService::Current().LogEvent(name, parameters);
    } catch (const std::exception& e) {
        Log::Error("{}==> LogEvent {} failed: {} <==", kPrefix, name, e.what());
    }
}

// Runs the awaited read on the main thread for a caller on another thread.
engine::Task<void> ReadForOtherThread(FireBaseBridge* bridge, std::string key,
                                      std::shared_ptr<std::promise<engine::RemoteConfigValue>> result) {
    engine::RemoteConfigValue value;
    try {
        value = co_await bridge->GetConfigValueRemote(std::move(key));
    } catch (...) {
    }
    // Reached after a failed read too, with the value still default-constructed, so the blocked
    // caller is released either way.
    result->set_value(value);
}

}  // namespace

// ---------------------------------------------------------------- start and fetch

void FireBaseBridge::OnCreated() {
    Singleton<FireBaseBridge>::OnCreated();
    // Returning here also keeps a duplicate from starting a second dependency check and fetch.
    if (TryGetInstance() != this) return;  // a duplicate, going away
    engine_ = &engine::Engine::Current();
    Log::Info("{}==> FireBaseBridge start: checking the remote-configuration client <==", kPrefix);
    engine::GameObject::DontDestroyOnLoad(gameObject());
    // The client may answer after this object is destroyed, so the callback holds a Ref and does
    // nothing when Get() returns null. The fetch and activation callbacks follow the same pattern.
    engine::Ref<FireBaseBridge> self(this);
    Client().CheckAndFixDependencies([self](engine::DependencyStatus status) {
        if (FireBaseBridge* b = self.Get()) b->OnDependencies(status);
    });
}

void FireBaseBridge::OnDependencies(engine::DependencyStatus status) {
    // Any other status ends the chain: no fetch starts from here, the flag stays down and waiting
    // reads run to their time-out.
    if (status != engine::DependencyStatus::Available) {
        Log::Error("{}==> Could not resolve the remote-configuration dependencies: {} <==", kPrefix, engine::EnumName(status));
        return;
    }
    Client().DefaultInstance();
    FetchDataAsync();
}

void FireBaseBridge::FetchDataAsync() {
    Log::Info("Fetching data...");
    engine::Ref<FireBaseBridge> self(this);
    Client().Fetch(0.0, [self](engine::RemoteTaskStatus status) {
        if (FireBaseBridge* b = self.Get()) b->OnFetchFinished(status);
    });
}

// The task status only chooses the log line. What happens next depends on the client's own record
// of its last fetch.
void FireBaseBridge::OnFetchFinished(engine::RemoteTaskStatus status) {
    using engine::RemoteTaskStatus;
    if (status == RemoteTaskStatus::Cancelled) Log::Info(kPrefix + "==> Fetch canceled. <==");
    else if (status == RemoteTaskStatus::Faulted) Log::Info(kPrefix + "==> Fetch encountered an error <==");
    else Log::Info(kPrefix + "==> Fetch completed successfully! <==");

    const engine::FetchInfo& info = Client().Info();
    switch (info.lastFetchStatus) {
        case engine::LastFetchStatus::Success: {
            engine::Ref<FireBaseBridge> self(this);
            // Fetched values take effect in the client on activation, so the copy into the table
            // waits for this callback.
            Client().Activate([self](engine::RemoteTaskStatus) {
                if (FireBaseBridge* b = self.Get()) b->OnActivated();
            });
            break;
        }
        // Neither this case nor Pending activates anything, so the table and the flag stay as they
        // were.
        case engine::LastFetchStatus::Failure:
            if (info.lastFetchFailureReason == engine::FetchFailureReason::Throttled)
                Log::Info(kPrefix + "==> Fetch throttled until " + UtcText(info.throttledEndTime) + " <==");
            else if (info.lastFetchFailureReason == engine::FetchFailureReason::Error)
                Log::Info(kPrefix + "==> Fetch failed for unknown reason <==");
            break;
        case engine::LastFetchStatus::Pending:
            Log::Info(kPrefix + "==> Latest Fetch call still pending. <==");
            break;
    }
}

void FireBaseBridge::OnActivated() {
    auto& client = Client();
    const auto& all = client.AllValues();
    Log::Info("{}==> Remote data loaded and ready, total {} keys (last fetch time {}).<==", kPrefix, all.size(),
              UtcText(client.Info().fetchTime));
    auto& table = QUAV_Data()->FirebaseRemoteDatas;
    // Keys are set one by one without clearing the table first, so an entry the client has no
    // value for keeps what it held.
    for (const auto& [key, value] : all) {
        Log::Info(kPrefix + "==>Fetch " + key + " : " + value.StringValue() + " ");
        table.Set(key, value.StringValue());
    }
    // Raised after the copy, so code released by the flag finds the table already filled.
    _isFetchDone.exchange(1);
    // Client reads look their key up in this snapshot, so a key the client gains later counts as
    // missing until the next activation.
    _keyConfigs = client.Keys();
}

// ---------------------------------------------------------------- reads

VosqConfigValue FireBaseBridge::GetValueRemote(const std::string& key) {
    // The fetch flag is not checked, so a call made before activation gets what the table already
    // holds.
    if (const std::string* v = QUAV_Data()->FirebaseRemoteDatas.Find(key)) return VosqConfigValue(*v, key);
    Log::Error(kPrefix + "==> Some how error make data remote key " + key + " not exist!");
    return VosqConfigValue("0", "");
}

// The counter adds up the requested delays, not measured time: 360 steps of 1000 reach the limit
// of 360000. If the flag is already up, the loop is skipped and the result is false without any
// delay.
engine::Task<bool> FireBaseBridge::WaitFetchDone() {
    co_await engine::BindTask(this);
    int counter = 0;
    while (_isFetchDone.load() == 0 && counter < kFetchWaitLimitMs) {
        counter += kFetchWaitStepMs;
        co_await engine::Delay(kFetchWaitStepMs);
    }
    co_return counter >= kFetchWaitLimitMs;
}

// The task is detached, so nobody can receive its exceptions; ReadByCallback has to log them
// itself.
void FireBaseBridge::GetValueRemoteAsync(const std::string& key, ValueCallback callback) {
    ReadByCallback(key, std::move(callback)).Forget();
}

// The key is taken by value because the coroutine can outlive the caller's string while it is
// suspended.
engine::Task<void> FireBaseBridge::ReadByCallback(std::string key, ValueCallback callback) {
    co_await engine::BindTask(this);
    try {
        const bool timedOut = co_await WaitFetchDone();
        // Neither a time-out nor a missing key invokes the callback, so a caller has to have its
        // default in place beforehand.
        if (timedOut) {
            Log::Error(kPrefix + "==>Fetch data " + key + " fail, becuz time out, using default! Check your network please!<==");
        } else if (std::find(_keyConfigs.begin(), _keyConfigs.end(), key) != _keyConfigs.end()) {
            // This runs inside the try block, so a std::exception thrown by the callback itself is
            // also logged as a failed read.
            if (callback) callback(Client().GetValue(key));
        } else {
            Log::Error(kPrefix + "==>Remote dont have key " + key + " using default value !<==");
        }
    } catch (const std::exception& e) {
        Log::Error("{}==> remote read of {} failed: {} <==", kPrefix, key, e.what());
    }
}

// Takes the same steps as ReadByCallback, but the awaiter is resumed with a value on failure too:
// it stays default-constructed unless the key is found.
engine::Task<engine::RemoteConfigValue> FireBaseBridge::GetConfigValueRemote(std::string key) {
    co_await engine::BindTask(this);
    engine::RemoteConfigValue value;
    try {
        const bool timedOut = co_await WaitFetchDone();
        if (timedOut) {
            Log::Error(kPrefix + "==>Fetch data " + key + " fail, becuz time out! Check your network please!<==");
        } else if (std::find(_keyConfigs.begin(), _keyConfigs.end(), key) != _keyConfigs.end()) {
            value = Client().GetValue(key);
        } else {
            Log::Error(kPrefix + "==>Remote dont have key " + key + " !<==");
        }
    } catch (const std::exception& e) {
        Log::Error("{}==> remote read of {} failed: {} <==", kPrefix, key, e.what());
    }
    co_return value;
}

engine::RemoteConfigValue FireBaseBridge::GetConfigValueRemoteAsync(const std::string& key) {
    // Without an engine there is no dispatcher to post to, so that case takes the direct path as
    // well.
    if (!engine_ || engine_->IsMainThread()) {
        if (!isFetchDOne()) {
            // Waiting here would hold the frame that the wait itself needs.
            Log::Error(kPrefix + "==> GetConfigValueRemoteAsync(" + key +
                       ") on the main thread before the fetch is done: returning an empty value <==");
            return {};
        }
        // The flag is up, so the wait inside adds no delay and the task can finish during this
        // call. The completion check avoids asking an unfinished task for its result.
        auto task = GetConfigValueRemote(key);
        return task.IsCompleted() ? task.GetResult() : engine::RemoteConfigValue{};
    }
    auto result = std::make_shared<std::promise<engine::RemoteConfigValue>>();
    auto future = result->get_future();
    engine::Ref<FireBaseBridge> self(this);
    // Only the posted read holds the promise, so a read that is dropped (bridge or engine
    // gone) breaks it and releases this caller.
    engine_->dispatcher().Post([self, key, result = std::move(result)]() mutable {
        if (FireBaseBridge* b = self.Get()) ReadForOtherThread(b, key, std::move(result)).Forget();
    });
    try {
        // The calling thread can be held here for the whole fetch wait, up to 360 steps of 1000
        // ms, plus the time until the main thread picks up the posted read.
        return future.get();
    } catch (const std::future_error&) {
        return {};  // the bridge or the engine went away first
    }
}

void FireBaseBridge::OnInitDone(std::function<void()> callback) { WaitInitDone(std::move(callback)).Forget(); }

// Unlike WaitFetchDone this has no limit: if the flag is never raised, the callback never runs.
// The shorter 100 ms step lets it react sooner once the flag is up.
engine::Task<void> FireBaseBridge::WaitInitDone(std::function<void()> callback) {
    co_await engine::BindTask(this);
    while (_isFetchDone.load() == 0) co_await engine::Delay(100);
    MainThreadJobQueue::wkr()->AddJob(std::move(callback));
}

// ---------------------------------------------------------------- analytics

std::string FireBaseBridge::Checker(const std::string& str) {
    std::string out;
    out.reserve(str.size());
    for (char c : str) {
        // Replaced before the test below, so a space survives as an underscore: "time play!"
        // becomes "time_play".
        if (c == ' ') c = '_';
        // The bytes of a non-ASCII UTF-8 character fall outside these ranges, so the whole
        // character disappears, whatever the locale.
        const bool keep = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' ||
                          c == '+' || c == '-';
        if (keep) out.push_back(c);
    }
    return out;
}

std::string FireBaseBridge::TextOf(const EventTableValue& value) {
    struct Visitor {
        std::string operator()(const std::string& s) const { return s; }
        std::string operator()(int64_t v) const { return std::to_string(v); }
        std::string operator()(double v) const { return fmt::format("{}", v); }
        // Capitalised, unlike the lower-case "true" and "false" that LogLevelEnd sends as
        // ready-made strings.
        std::string operator()(bool v) const { return v ? "True" : "False"; }
    };
    return std::visit(Visitor{}, value);
}

void FireBaseBridge::LogEventWithOneParam(const std::string& eventName) {
    Log::Info(kPrefix + "==> LogEvent " + eventName + " <==");
    // The explicit int64_t selects the integer alternative of the variant; the table path then
    // sends it as the text "1".
    LogEventWithParameter(eventName, EventTable{{"value", int64_t{1}}}).Forget();
}

void FireBaseBridge::LogEventWithParameterAsync(const std::string& event_name, EventTable hash) {
    Log::Info(kPrefix + " ==> call LogEventWithParameter " + event_name);
    LogEventWithParameter(event_name, std::move(hash)).Forget();
}

void FireBaseBridge::LogEventWithParameterAsync(const std::string& event_name,
                                                std::vector<engine::AnalyticsParameter> parameters) {
    LogEventWithParameter(event_name, std::move(parameters)).Forget();
}

engine::Task<void> FireBaseBridge::LogEventWithParameter(std::string event_name, EventTable hash) {
    co_await engine::BindTask(this);
    try {
        Log::Info(kPrefix + " ==> call LogEventWithParameter async " + event_name);
        // A time-out is logged but does not end the coroutine, so the event is still sent after
        // the wait.
        if (co_await WaitFetchDone())
            Log::Error(kPrefix + "==> Logevent " + event_name + " fail, becuz time out! Check your network please!<==");
        // An empty table sends nothing, whereas the overload taking a parameter list sends an
        // empty list as a bare event.
        if (hash.empty()) {
            Log::Error(kPrefix + " ==> call LogEventWithParameter but hash null or count = 0 " + event_name);
            co_return;
        }
        std::vector<engine::AnalyticsParameter> parameters;
        parameters.reserve(hash.size());
        for (const auto& [key, value] : hash) {
            // Keys and values are both cleaned, but the event name is passed on unchanged.
            std::string name = Checker(key);
            std::string text = Checker(TextOf(value));
            Log::Info(kPrefix + "==> LogEvent " + event_name + "- Key = " + name + " -  Value =" + text + " <==");
            parameters.push_back(engine::AnalyticsParameter::String(std::move(name), std::move(text)));
        }
        SendGuarded(event_name, parameters);
    } catch (const std::exception& e) {
        Log::Error("{}==> LogEvent {} failed: {} <==", kPrefix, event_name, e.what());
    }
}

engine::Task<void> FireBaseBridge::LogEventWithParameter(std::string event_name,
                                                         std::vector<engine::AnalyticsParameter> parameters) {
    co_await engine::BindTask(this);
    try {
        if (co_await WaitFetchDone())
            Log::Error(kPrefix + "==>Logevent " + event_name + " fail, becuz time out! Check your network please!<==");
        // The job owns copies of everything it uses, because this coroutine may have ended by the
        // time the queue runs it.
        MainThreadJobQueue::wkr()->AddJob(
            [event_name, parameters = std::move(parameters)] { SendGuarded(event_name, parameters); });
    } catch (const std::exception& e) {
        Log::Error("{}==> LogEvent {} failed: {} <==", kPrefix, event_name, e.what());
    }
}

// A start while another level is still playing replaces that level's data and restarts the play
// time from zero.
void FireBaseBridge::LogLevelStart(int levelID, int worldID) {
    _isLevelPlaying = true;
    _timePlay = 0.f;
    // Kept in a field so that level_end carries the same stamp as its level_start, which lets the
    // two events be paired.
    _timeStamp = engine::Engine::Current().clock().UtcUnixSeconds();
    _current_level = levelID;
    _current_worldID = worldID;
    using P = engine::AnalyticsParameter;
    // The values are captured now, so field changes during the fetch wait do not alter the event.
    // World 2, level 7 gives the play mode "2_7".
    LogEventWithParameterAsync("level_start", {P::Long("level", levelID), P::Long("world_id", worldID),
                                               P::Long("time_stamp", _timeStamp),
                                               P::String("play_mode", fmt::format("{}_{}", worldID, levelID))});
}

void FireBaseBridge::LogLevelEnd(int levelID, LevelState isWin, int worldID) {
    _isLevelPlaying = false;
    using P = engine::AnalyticsParameter;
    // The list must be built before the resets below, since the error text compares against the
    // level that was started. After a start of level 5, ending 5 gives "none" and ending 6 gives
    // "6_not_start!".
    LogEventWithParameterAsync(
        "level_end",
        {P::Long("level", levelID), P::String("status", engine::EnumName(isWin)), P::Long("world_id", worldID),
         P::Double("time_play", _timePlay), P::Long("time_stamp", _timeStamp),
         P::String("success", isWin == LevelState::win ? "true" : "false"),
         P::String("play_mode", fmt::format("{}_{}", worldID, levelID)),
         P::String("error", levelID == _current_level ? std::string("none") : fmt::format("{}_not_start!", levelID))});
    // Play time and time stamp are not cleared here, so timePlay() keeps the finished level's
    // duration until the next start.
    _current_level = 0;
    _current_worldID = 0;
}

void FireBaseBridge::Update() {
    // Sums frame times instead of subtracting clock stamps, so only frames in which this object
    // updates count as play.
    if (_isLevelPlaying) _timePlay += engine::Time::deltaTime();
}

}  // namespace QUAV
