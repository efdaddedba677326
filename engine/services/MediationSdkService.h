#pragma once
#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/services/ServiceStandIn.h"

namespace engine {

// The second network's record of a paid impression.
struct MediationAdInfo {
    double revenue = 0.0;       // US dollars
    std::string networkName;    // the network that served it
    std::string adUnitIdentifier;
    std::string adFormat;       // the network's own format text ("INTER")
    std::string placement;
};

// Stand-in of the second ad network's start-up: recorded setters (the SDK key is kept but
// never journaled or logged), InitializeSdk answering with its initialised event by the
// delivery mode, an IsInitialized flag that tests may also set on their own, the mediation
// debugger and the screen density.
class MediationSdkService final : public EngineModule, public ServiceStandIn {
public:
    explicit MediationSdkService(Engine& engine) : ServiceStandIn(engine) {}
    static MediationSdkService& Current() { return Engine::Current().Module<MediationSdkService>(); }

    void SetVerboseLogging(bool enabled);
    void SetHasUserConsent(bool consent);
    void SetDoNotSell(bool doNotSell);
    void SetSdkKey(const std::string& key);
    void InitializeSdk();
    bool IsInitialized() const {
        int forced = forcedInitialized_.load();
        return forced < 0 ? initialized_.load() : forced == 1;
    }
    void ShowMediationDebugger();
    // Pixels per inch of the screen.
    float GetScreenDensity() const;

    // Raised when the start-up ends (set IsInitialized first). Subscribe on the main thread
    // before InitializeSdk; the handlers run where the delivery mode says.
    void AddSdkInitializedListener(std::function<void()> fn);

    // ---- scripts and readers (tests)
    void SetInitialized(bool initialized) { initialized_.store(initialized); }
    // IsInitialized answers `value` whatever the event did; none: the event decides again.
    void ForceInitialized(std::optional<bool> value) { forcedInitialized_.store(value ? (*value ? 1 : 0) : -1); }
    bool verboseLogging() const { return verbose_; }
    bool hasUserConsent() const { return consent_; }
    bool doNotSell() const { return doNotSell_; }
    const std::string& sdkKey() const { return key_; }
    int debuggerShown() const { return debuggerShown_; }

private:
    std::atomic<bool> initialized_{false};
    std::atomic<int> forcedInitialized_{-1};
    bool verbose_ = false, consent_ = false, doNotSell_ = false;
    std::string key_;
    int debuggerShown_ = 0;
    std::mutex listenersMutex_;
    std::vector<std::function<void()>> listeners_;
};

}  // namespace engine
