#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Enum.h"
#include "engine/services/RemoteConfigValue.h"

namespace engine {

// Answer of the client's dependency check.
ENGINE_ENUM(DependencyStatus, int, Available = 0, UnavailableDisabled, UnavailableInvalid, UnavailableMissing,
            UnavailablePermission, UnavailableUpdaterequired, UnavailableUpdating, UnavailableOther)
// How an asynchronous call of the client ended.
ENGINE_ENUM(RemoteTaskStatus, int, Completed = 0, Cancelled, Faulted)
ENGINE_ENUM(LastFetchStatus, int, Success = 0, Failure, Pending)
ENGINE_ENUM(FetchFailureReason, int, Invalid = 0, Throttled, Error)

// What the client knows about its last fetch.
struct FetchInfo {
    LastFetchStatus lastFetchStatus = LastFetchStatus::Pending;
    FetchFailureReason lastFetchFailureReason = FetchFailureReason::Invalid;
    int64_t throttledEndTime = 0;  // UTC Unix seconds
    int64_t fetchTime = 0;         // UTC Unix seconds of the last successful fetch
};

using RemoteTable = std::vector<std::pair<std::string, std::string>>;

// One scripted answer to a fetch. Unset parts take the usual value for the task's end.
struct FetchOutcome {
    RemoteTaskStatus task = RemoteTaskStatus::Completed;
    std::optional<FetchInfo> info;      // default: Success (Completed), Failure/Error otherwise
    std::optional<RemoteTable> values;  // what a successful fetch delivers; default: the server table
    std::optional<double> latency;      // seconds of unscaled time; default: the service's latency
    bool hang = false;                  // the fetch never finishes

    static FetchOutcome Success() { return {}; }
    static FetchOutcome Delivering(RemoteTable values);
    static FetchOutcome Cancelled();
    static FetchOutcome Faulted();
    static FetchOutcome Throttled(int64_t untilUnixSeconds);
    static FetchOutcome StillPending();
    static FetchOutcome Hang();
};

// One call made to the client, for tests that check what was asked and when.
struct RemoteConfigCall {
    std::string api;
    std::string argument;
    int64_t frame = 0;
    double unscaledTime = 0.0;
};

// The remote-configuration client the SDK talks to: a stand-in for the real service that
// serves a table from a file (content/remote_config.json, replaceable at start). Its answers
// are computed on a worker thread and posted to the main-thread dispatcher, due after a
// latency in unscaled engine time; each frame ends only once the worker has posted what was
// asked in it, so runs stay deterministic. Every method is for the main thread; the callbacks
// run there.
class RemoteConfigService final : public EngineModule {
public:
    explicit RemoteConfigService(Engine& engine);
    ~RemoteConfigService() override;

    static RemoteConfigService& Current() { return Engine::Current().Module<RemoteConfigService>(); }

    // ---- the client's interface
    void CheckAndFixDependencies(std::function<void(DependencyStatus)> onDone);
    // The client's default application instance; only recorded.
    void DefaultInstance();
    void Fetch(double cacheExpirationSeconds, std::function<void(RemoteTaskStatus)> onDone);
    const FetchInfo& Info() const { return info_; }
    // Makes the fetched values the active ones.
    void Activate(std::function<void(RemoteTaskStatus)> onDone);
    // Every active value in the order the server sent it.
    const std::vector<std::pair<std::string, RemoteConfigValue>>& AllValues() const { return active_; }
    // The active value of `key`; an empty static value when the key is unknown.
    RemoteConfigValue GetValue(const std::string& key) const;
    std::vector<std::string> Keys() const;

    // ---- the server and the scripts (tests, options)
    // Replaces the server table with the one in `file` (a JSON object of key: text, number or
    // boolean, in file order). False with `error` set when it cannot be read.
    bool UseServerFile(const std::filesystem::path& file, std::string& error);
    void SetServerTable(RemoteTable table);
    RemoteTable ServerTable();
    void SetLatency(double seconds) { latency_ = seconds; }
    double latency() const { return latency_; }
    void SetDependencyStatus(DependencyStatus status) { dependency_ = status; }
    void SetActivateOutcome(RemoteTaskStatus status) { activateOutcome_ = status; }
    // Answers of the next fetches, in order; a fetch with no script left succeeds.
    void ScriptFetch(FetchOutcome outcome);

    const std::vector<RemoteConfigCall>& Calls() const { return calls_; }
    int CallCount(const std::string& api) const;
    const std::vector<double>& FetchExpirations() const { return expirations_; }
    bool HasThreadedWork() const;

    // Runs `work` on the worker; it returns the job that the dispatcher runs on the main thread
    // `latency` unscaled seconds after the call (or null for none). The frame waits for it, so
    // the other service stand-ins use this worker too.
    void Submit(double latency, std::function<std::function<void()>()> work);

private:
    void Record(const std::string& api, std::string argument);
    void EnsureServerTable();
    void WorkerLoop();
    void WaitIdle();

    Engine& engine_;
    int frameEndHook_ = 0;

    // main thread only
    FetchInfo info_;
    RemoteTable fetched_;
    bool hasFetched_ = false;
    std::vector<std::pair<std::string, RemoteConfigValue>> active_;
    std::unordered_map<std::string, size_t> activeIndex_;  // key -> place in active_
    double latency_ = 0.25;
    DependencyStatus dependency_ = DependencyStatus::Available;
    RemoteTaskStatus activateOutcome_ = RemoteTaskStatus::Completed;
    std::vector<RemoteConfigCall> calls_;
    std::vector<double> expirations_;
    bool serverLoaded_ = false;

    // shared with the worker
    mutable std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<std::function<void()>> requests_;
    int busy_ = 0;
    bool stop_ = false;
    RemoteTable server_;
    std::deque<FetchOutcome> fetchScripts_;
    std::thread worker_;
};

}  // namespace engine
