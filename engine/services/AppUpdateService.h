#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Enum.h"

namespace engine {

// The store's error codes; Unspecified is the one it gives when it cannot say more.
ENGINE_ENUM(AppUpdateError, int, NoError = 0, Unspecified = 1, ApiNotAvailable = 2, InvalidRequest = 3,
            InstallUnavailable = 4, InstallNotAllowed = 5, DownloadNotPresent = 6, Internal = 7)
ENGINE_ENUM(UpdateAvailability, int, Unknown = 0, UpdateNotAvailable = 1, UpdateAvailable = 2, UpdateInProgress = 3)
ENGINE_ENUM(AppUpdateType, int, Immediate = 0, Flexible = 1)
// What the user answers to the store's own screen of an immediate update.
ENGINE_ENUM(ImmediateUpdateAnswer, int, Accept = 0, Decline = 1)

struct AppUpdateOptions {
    AppUpdateType type = AppUpdateType::Immediate;
    static AppUpdateOptions Immediate() { return {AppUpdateType::Immediate}; }
    static AppUpdateOptions Flexible() { return {AppUpdateType::Flexible}; }
};

struct AppUpdateInfo {
    UpdateAvailability availability = UpdateAvailability::Unknown;
    bool immediateAllowed = false;
    bool flexibleAllowed = false;
    bool IsUpdateTypeAllowed(const AppUpdateOptions& options) const {
        return options.type == AppUpdateType::Immediate ? immediateAllowed : flexibleAllowed;
    }
};

// The update-information request: done once the store answers. Read on the main thread.
class AppUpdateInfoOperation {
public:
    bool IsDone() const { return done_; }
    bool IsSuccessful() const { return successful_; }
    AppUpdateError Error() const { return error_; }
    const AppUpdateInfo& GetResult() const { return result_; }

private:
    friend class AppUpdateService;
    bool done_ = false, successful_ = false;
    AppUpdateError error_ = AppUpdateError::NoError;
    AppUpdateInfo result_;
};

// A started update: its download progress (0 to 1) advances once per frame until it is done.
class AppUpdateRequest {
public:
    bool IsDone() const { return done_; }
    float DownloadProgress() const { return progress_; }
    AppUpdateType type() const { return type_; }

private:
    friend class AppUpdateService;
    bool done_ = false;
    float progress_ = 0.f;
    AppUpdateType type_ = AppUpdateType::Immediate;
};

// What a script makes the store answer.
struct AppUpdateScript {
    double latency = 0.2;  // unscaled seconds until the information request is done
    AppUpdateError error = AppUpdateError::NoError;
    bool successful = true;
    UpdateAvailability availability = UpdateAvailability::UpdateNotAvailable;
    bool immediateAllowed = false;
    bool flexibleAllowed = false;
    float progressStep = 0.25f;  // download progress per frame
    ImmediateUpdateAnswer immediateAnswer = ImmediateUpdateAnswer::Accept;
};

// One call made to the store, or one of its answers, in order.
struct AppUpdateCall {
    std::string api;  // ClientMade, GetAppUpdateInfo, InfoAnswered, StartUpdate, Declined, UpdateDone
    int64_t frame = -1;
    double unscaledTime = -1.0;
    std::optional<AppUpdateType> type;  // StartUpdate, Declined, UpdateDone
};

class AppUpdateClient;

// Stand-in of the app store's update service. Calls are made on the main thread. The
// information answer is made on the services' worker and lands on the main thread through the
// dispatcher after the script's latency (unscaled time); started updates advance at the start
// of each frame.
class AppUpdateService final : public EngineModule {
public:
    explicit AppUpdateService(Engine& engine);
    ~AppUpdateService() override;
    static AppUpdateService& Current() { return Engine::Current().Module<AppUpdateService>(); }

    // ---- scripts and readers (tests, the run's journal)
    void SetScript(AppUpdateScript script) { script_ = script; }
    const AppUpdateScript& script() const { return script_; }
    int clientsMade() const;
    std::vector<AppUpdateCall> Journal() const;
    std::vector<std::string> Apis() const;

private:
    friend class AppUpdateClient;
    std::shared_ptr<AppUpdateInfoOperation> RequestInfo();
    std::shared_ptr<AppUpdateRequest> Start(const AppUpdateInfo& info, const AppUpdateOptions& options);
    void Advance();
    AppUpdateCall Record(std::string api, std::optional<AppUpdateType> type = std::nullopt);
    void Add(AppUpdateCall call);

    Engine& engine_;
    int hook_ = 0;
    AppUpdateScript script_;
    std::vector<std::shared_ptr<AppUpdateRequest>> running_;
    mutable std::mutex mutex_;
    int clients_ = 0;
    std::vector<AppUpdateCall> journal_;
};

// The app-store update client; every one made is counted by the service.
class AppUpdateClient {
public:
    explicit AppUpdateClient(Engine& engine);
    std::shared_ptr<AppUpdateInfoOperation> GetAppUpdateInfo();
    std::shared_ptr<AppUpdateRequest> StartUpdate(const AppUpdateInfo& info, const AppUpdateOptions& options);

private:
    AppUpdateService& service_;
};

}  // namespace engine
