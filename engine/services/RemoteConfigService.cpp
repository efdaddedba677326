/*
 * Answers fetch, activate and dependency calls by splitting each into two steps: work that Submit
 * queues for one worker thread, and a job the worker posts to the engine's dispatcher, which
 * changes the client's state and calls back. A fetch takes its answer from the next script or the
 * server table and stores it as fetched values; they become readable through GetValue and Keys
 * only after a later activation. The mutex guards the queue, the busy count, the scripts and the
 * server table. Fetched and active values are touched only by dispatcher jobs and main-thread
 * readers, so they need no lock.
 */
#include "engine/services/RemoteConfigService.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <unordered_set>

#include "engine/core/JsonInput.h"

#include "engine/core/Log.h"

namespace engine {

FetchOutcome FetchOutcome::Delivering(RemoteTable values) {
    FetchOutcome o;
    o.values = std::move(values);
    return o;
}

FetchOutcome FetchOutcome::Cancelled() {
    FetchOutcome o;
    o.task = RemoteTaskStatus::Cancelled;
    return o;
}

FetchOutcome FetchOutcome::Faulted() {
    FetchOutcome o;
    o.task = RemoteTaskStatus::Faulted;
    return o;
}

// Carries its own info, so Fetch reports the throttling and its end time instead of the plain
// Error reason. The zero fetch time given here is not kept: the failure branch of Fetch puts the
// last good one in its place.
FetchOutcome FetchOutcome::Throttled(int64_t untilUnixSeconds) {
    FetchOutcome o;
    o.task = RemoteTaskStatus::Faulted;
    o.info = FetchInfo{LastFetchStatus::Failure, FetchFailureReason::Throttled, untilUnixSeconds, 0};
    return o;
}

// The task stays Completed while the info says Pending. Fetch judges success by the info, so the
// callback hears Completed although no new values are stored.
FetchOutcome FetchOutcome::StillPending() {
    FetchOutcome o;
    o.info = FetchInfo{LastFetchStatus::Pending, FetchFailureReason::Invalid, 0, 0};
    return o;
}

FetchOutcome FetchOutcome::Hang() {
    FetchOutcome o;
    o.hang = true;
    return o;
}

RemoteConfigService::RemoteConfigService(Engine& engine) : engine_(engine) {
    frameEndHook_ = engine_.onFrameEnd.Connect([this] { WaitIdle(); });
}

RemoteConfigService::~RemoteConfigService() {
    // The hook goes first, so no frame end can call into a service that is being torn down.
    engine_.onFrameEnd.Disconnect(frameEndHook_);
    {
        std::lock_guard lock(mutex_);
        // The worker leaves only when its queue is empty, so requests already queued still run
        // before the join returns.
        stop_ = true;
    }
    wake_.notify_all();
    // The thread exists only after a first Submit; without one there is nothing to join.
    if (worker_.joinable()) worker_.join();
}

void RemoteConfigService::Record(const std::string& api, std::string argument) {
    calls_.push_back({api, std::move(argument), engine_.timeState().frameCount, engine_.timeState().unscaledTime});
}

int RemoteConfigService::CallCount(const std::string& api) const {
    int n = 0;
    for (auto& c : calls_) n += c.api == api ? 1 : 0;
    return n;
}

bool RemoteConfigService::HasThreadedWork() const {
    std::lock_guard lock(mutex_);
    // Counts requests queued or running on the worker. Jobs already posted to the dispatcher and
    // waiting for their due time are not included.
    return busy_ > 0;
}

void RemoteConfigService::CheckAndFixDependencies(std::function<void(DependencyStatus)> onDone) {
    Record("CheckAndFixDependencies", "");
    // Copied at the call, so a status set while the answer is under way affects later checks only.
    const DependencyStatus status = dependency_;
    const double latency = latency_;
    Submit(latency, [onDone = std::move(onDone), status]() -> std::function<void()> {
        return [onDone, status] {
            if (onDone) onDone(status);
        };
    });
}

void RemoteConfigService::DefaultInstance() { Record("DefaultInstance", ""); }

void RemoteConfigService::Fetch(double cacheExpirationSeconds, std::function<void(RemoteTaskStatus)> onDone) {
    Record("Fetch", fmt::format("{}", cacheExpirationSeconds));
    // The expiration is recorded but does not influence the answer: each fetch goes to the scripts
    // or the server table.
    expirations_.push_back(cacheExpirationSeconds);
    // Loaded before the request is queued, so the file is read on the calling thread and the
    // worker finds a table ready.
    EnsureServerTable();
    const int64_t nowUtc = engine_.clock().UtcUnixSeconds();
    const double latency = latency_;
    const double asked = engine_.timeState().unscaledTime;
    // The worker picks the script and the server's table, as a server would answer.
    Submit(latency, [this, onDone = std::move(onDone), nowUtc, latency, asked]() -> std::function<void()> {
        FetchOutcome o;
        RemoteTable delivered;
        {
            std::lock_guard lock(mutex_);
            if (!fetchScripts_.empty()) {
                o = std::move(fetchScripts_.front());
                fetchScripts_.pop_front();
            }
            // Copied under the lock, because the main thread may replace the table while the
            // worker answers.
            if (!o.hang && !o.values) delivered = server_;
        }
        // With no job, nothing is posted and the callback never runs. The request itself still
        // ends, so a hanging fetch does not block the frame.
        if (o.hang) return nullptr;
        if (o.values) delivered = std::move(*o.values);
        FetchInfo info;
        if (o.info) {
            info = *o.info;
        } else if (o.task == RemoteTaskStatus::Completed) {
            info.lastFetchStatus = LastFetchStatus::Success;
        } else {
            info.lastFetchStatus = LastFetchStatus::Failure;
            info.lastFetchFailureReason = FetchFailureReason::Error;
        }
        const bool success = info.lastFetchStatus == LastFetchStatus::Success;
        // Latency is rounded up to whole seconds: asked at 1000 with a latency of 0.25, the fetch
        // time is 1001.
        if (success) info.fetchTime = nowUtc + static_cast<int64_t>(std::ceil(o.latency.value_or(latency)));
        // Runs on the main thread. Only a success replaces the fetched table; after any other end
        // the earlier one can still be activated.
        auto job = [this, onDone, task = o.task, info, success, delivered = std::move(delivered)] {
            if (success) {
                fetched_ = delivered;
                hasFetched_ = true;
                info_ = info;
            } else {
                // A failed fetch keeps the time of the last good one.
                FetchInfo next = info;
                next.fetchTime = info_.fetchTime;
                info_ = next;
            }
            if (onDone) onDone(task);
        };
        // A script's own latency replaces the service's for this answer.
        if (o.latency) {
            // Due times count from the moment of the call: asked at 10.0 with a scripted latency
            // of 2.0, the job is due at 12.0. Returning null afterwards keeps Submit from posting
            // a second job at the service's latency.
            engine_.dispatcher().Post(std::move(job), asked + *o.latency);
            return nullptr;
        }
        return job;
    });
}

void RemoteConfigService::Activate(std::function<void(RemoteTaskStatus)> onDone) {
    Record("Activate", "");
    const RemoteTaskStatus status = activateOutcome_;
    Submit(latency_, [this, onDone = std::move(onDone), status]() -> std::function<void()> {
        return [this, onDone, status] {
            // Whether a fetch has succeeded is checked when the job runs, not at the call, so a
            // fetch that lands in between counts. With nothing fetched the active values stay as
            // they are, yet the callback still gets the status.
            if (status == RemoteTaskStatus::Completed && hasFetched_) {
                active_.clear();
                activeIndex_.clear();
                active_.reserve(fetched_.size());
                for (auto& [k, v] : fetched_) {
                    // A key sent twice answers with its first value.
                    activeIndex_.emplace(k, active_.size());
                    active_.emplace_back(k, RemoteConfigValue(v, RemoteValueSource::RemoteValue));
                }
            }
            if (onDone) onDone(status);
        };
    });
}

RemoteConfigValue RemoteConfigService::GetValue(const std::string& key) const {
    auto it = activeIndex_.find(key);
    return it == activeIndex_.end() ? RemoteConfigValue{} : active_[it->second].second;
}

std::vector<std::string> RemoteConfigService::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(active_.size());
    // A key sent twice is listed twice, since the active list keeps both entries.
    for (auto& kv : active_) keys.push_back(kv.first);
    return keys;
}

namespace {

// Writes to `out` only when the whole file is good; on failure `error` names the file and the
// reason.
bool ParseServerFile(const std::filesystem::path& file, RemoteTable& out, std::string& error) {
    std::string text, why;
    if (!json_input::ReadFile(file, kSmallJsonLimits, text, why)) {
        error = file.string() + (why == "file not found" ? ": cannot be opened" : ": " + why);
        return false;
    }
    // Parsed into a keyed table (logarithmic inserts), with the keys' file order kept aside;
    // a key given twice keeps its first place and its last value.
    std::vector<std::string> order;
    auto doc = json_input::Parse(text, kSmallJsonLimits, why, [&order](const std::string& key) { order.push_back(key); });
    if (!doc) {
        error = file.string() + ": not valid JSON: " + why;
        return false;
    }
    if (!doc->is_object()) {
        error = file.string() + ": expected an object of remote keys and values";
        return false;
    }
    RemoteTable table;
    table.reserve(doc->size());
    // The views point into the strings of `order`, which no longer grows at this point, so they
    // stay valid through the loop.
    std::unordered_set<std::string_view> seen;
    for (const std::string& key : order) {
        if (!seen.insert(key).second) continue;
        const nlohmann::json& value = (*doc)[key];
        if (value.is_string()) table.emplace_back(key, value.get<std::string>());
        else if (value.is_boolean()) table.emplace_back(key, value.get<bool>() ? "true" : "false");
        else if (value.is_number()) table.emplace_back(key, value.dump());
        else {
            error = file.string() + ": key '" + key + "': expected a text, a number or a boolean";
            return false;
        }
    }
    out = std::move(table);
    return true;
}

}  // namespace

bool RemoteConfigService::UseServerFile(const std::filesystem::path& file, std::string& error) {
    RemoteTable table;
    // A file that cannot be used leaves the present server table in place.
    if (!ParseServerFile(file, table, error)) return false;
    SetServerTable(std::move(table));
    return true;
}

void RemoteConfigService::SetServerTable(RemoteTable table) {
    std::lock_guard lock(mutex_);
    server_ = std::move(table);
    serverLoaded_ = true;
}

RemoteTable RemoteConfigService::ServerTable() {
    EnsureServerTable();
    std::lock_guard lock(mutex_);
    return server_;
}

void RemoteConfigService::EnsureServerTable() {
    {
        std::lock_guard lock(mutex_);
        // The lock ends with this block because SetServerTable takes the same non-recursive mutex
        // below.
        if (serverLoaded_) return;
    }
    RemoteTable table;
    std::string error;
    const auto file = engine_.contentFolder() / "remote_config.json";
    if (!ParseServerFile(file, table, error)) Log::Error("Remote configuration server: {}; it serves no values", error);
    // Also done after a failed read, with an empty table, so the file is tried and the error
    // logged only once.
    SetServerTable(std::move(table));
}

void RemoteConfigService::ScriptFetch(FetchOutcome outcome) {
    std::lock_guard lock(mutex_);
    fetchScripts_.push_back(std::move(outcome));
}

void RemoteConfigService::Submit(double latency, std::function<std::function<void()>()> work) {
    const double base = engine_.timeState().unscaledTime;
    {
        std::lock_guard lock(mutex_);
        if (!worker_.joinable()) worker_ = std::thread([this] { WorkerLoop(); });
        // Raised together with the push under one lock, so WaitIdle cannot see zero while a
        // request is waiting in the queue.
        ++busy_;
        requests_.push_back([this, work = std::move(work), due = base + latency] {
            if (auto job = work()) engine_.dispatcher().Post(std::move(job), due);
        });
    }
    wake_.notify_one();
    // Outside a frame nothing else waits for the worker before the next drain.
    if (!engine_.InFrame()) WaitIdle();
}

void RemoteConfigService::WorkerLoop() {
    for (;;) {
        std::function<void()> request;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stop_ || !requests_.empty(); });
            // Reached with an empty queue only when stopping.
            if (requests_.empty()) return;
            request = std::move(requests_.front());
            requests_.pop_front();
        }
        // An exception must not skip the decrement below, or WaitIdle would block the main thread
        // forever. The failed request posts no job, so its callback is not called.
        try {
            request();
        } catch (const std::exception& e) {
            Log::Error("Remote configuration server: a request failed: {}", e.what());
        }
        {
            std::lock_guard lock(mutex_);
            // Lowered only after the request has run, so a count of zero means every resulting job
            // is already in the dispatcher.
            --busy_;
        }
        idle_.notify_all();
    }
}

void RemoteConfigService::WaitIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return busy_ == 0; });
}

}  // namespace engine
