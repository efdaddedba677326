#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/async/Task.h"
#include "engine/services/AnalyticsService.h"
#include "engine/services/RemoteConfigService.h"
#include "sdk/QUAV_Data.h"
#include "sdk/Singleton.h"
#include "sdk/remote/LevelState.h"
#include "sdk/remote/VosqConfigValue.h"

namespace QUAV {

// A parameter value of a table send; sent as its text form.
using EventTableValue = std::variant<std::string, int64_t, double, bool>;
// The parameters of a table send, in the order they are sent.
using EventTable = std::vector<std::pair<std::string, EventTableValue>>;

// The SDK's door to the remote-configuration and analytics service. At start it fetches the
// remote configuration once, activates it and copies it into the configuration asset's remote
// table, then raises its fetch-done flag. Values are read at once from that table, or by a
// callback (or awaited) once the fetch is done; analytics sends wait for the flag too, for at
// most 360 s. Also sends the level start and end events and times the play between them.
class FireBaseBridge : public Singleton<FireBaseBridge> {
public:
    using ValueCallback = std::function<void(engine::RemoteConfigValue)>;

    // ---- remote values
    // From the stored table at once; "0" with an empty key (logged) for a key it lacks.
    static VosqConfigValue GetValueRemote(const std::string& key);
    // Calls back with the client's value once the fetch is done, when the client has the key.
    void GetValueRemoteAsync(const std::string& key, ValueCallback callback);
    // The client's value once the fetch is done; an empty value on a time-out or a missing key.
    engine::Task<engine::RemoteConfigValue> GetConfigValueRemote(std::string key);
    // Blocks until GetConfigValueRemote finishes. On the main thread before the fetch is done
    // that could never happen, so it logs an error and returns an empty value; off the main
    // thread it has the main thread run the read and waits for it.
    engine::RemoteConfigValue GetConfigValueRemoteAsync(const std::string& key);
    // Hands `callback` to the main-thread job queue once the fetch is done.
    void OnInitDone(std::function<void()> callback);
    void FetchDataAsync();

    // ---- analytics
    void LogEventWithOneParam(const std::string& eventName);
    void LogEventWithParameterAsync(const std::string& event_name, EventTable hash);
    void LogEventWithParameterAsync(const std::string& event_name, std::vector<engine::AnalyticsParameter> parameters);
    void LogLevelStart(int levelID, int worldID);
    void LogLevelEnd(int levelID, LevelState isWin, int worldID);
    // Spaces become "_"; anything but ASCII letters, digits, "_", "+" and "-" is dropped.
    static std::string Checker(const std::string& str);
    // The text form of a table value ("1", "0.5", "True").
    static std::string TextOf(const EventTableValue& value);

    // ---- state
    bool isFetchDOne() const { return _isFetchDone.load() == 1; }
    const std::vector<std::string>& keyConfigs() const { return _keyConfigs; }
    int CurrentLevel() const { return _current_level; }
    int CurrentWorldID() const { return _current_worldID; }
    float timePlay() const { return _timePlay; }
    bool isLevelPlaying() const { return _isLevelPlaying; }
    // The shared configuration asset.
    static QUAV::QUAV_Data* QUAV_Data() { return QUAV::QUAV_Data::Shared(); }

    // The fetch wait: 1000 ms steps up to this many milliseconds.
    static constexpr int kFetchWaitStepMs = 1000;
    static constexpr int kFetchWaitLimitMs = 360000;

    void OnCreated() override;
    void Update() override;

private:
    void OnDependencies(engine::DependencyStatus status);
    void OnFetchFinished(engine::RemoteTaskStatus status);
    void OnActivated();
    // True when the wait timed out.
    engine::Task<bool> WaitFetchDone();
    engine::Task<void> ReadByCallback(std::string key, ValueCallback callback);
    engine::Task<void> WaitInitDone(std::function<void()> callback);
    engine::Task<void> LogEventWithParameter(std::string event_name, EventTable hash);
    engine::Task<void> LogEventWithParameter(std::string event_name, std::vector<engine::AnalyticsParameter> parameters);

    std::atomic<int> _isFetchDone{0};
    std::vector<std::string> _keyConfigs;
    float _timePlay = 0.f;
    bool _isLevelPlaying = false;
    int64_t _timeStamp = 0;
    int _current_level = 0;
    int _current_worldID = 0;
    engine::Engine* engine_ = nullptr;  // for calls from other threads
};

}  // namespace QUAV
