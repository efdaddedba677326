#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Enum.h"

namespace engine {

ENGINE_ENUM(ConsentStatus, int, Unknown = 0, NotRequired = 1, Required = 2, Obtained = 3)
// Where the service pretends the device is, on the listed test devices only.
ENGINE_ENUM(DebugGeography, int, Disabled = 0, EEA = 1, NotEEA = 2)
// What the user answers on a shown form.
ENGINE_ENUM(ConsentChoice, int, Accept = 0, Deny = 1)

struct ConsentDebugSettings {
    DebugGeography geography = DebugGeography::Disabled;
    std::vector<std::string> testDeviceHashedIds;
};

struct ConsentRequestParameters {
    bool tagForUnderAgeOfConsent = false;
    ConsentDebugSettings debugSettings;
};

struct ConsentError {
    std::string message;
};

// One call made to the consent service, or one of its answers, in order.
struct ConsentCall {
    std::string api;  // Update, Updated, LoadForm, FormLoaded, Show, Choice, Dismissed
    int64_t frame = -1;
    double unscaledTime = -1.0;
    std::optional<ConsentRequestParameters> parameters;  // Update only
    std::optional<std::string> error;                    // the answers with an error
    std::optional<ConsentChoice> choice;                 // Choice only
};

class ConsentService;

// A loaded consent form. It draws nothing: the service plays the user's answer.
class ConsentForm {
public:
    explicit ConsentForm(ConsentService& service, int id) : service_(service), id_(id) {}
    // Shows the form; `onDismissed` hears the dismissal, with an error or none.
    void Show(std::function<void(std::optional<ConsentError>)> onDismissed);
    int id() const { return id_; }

private:
    ConsentService& service_;
    int id_;
};

// What a script makes the service answer.
struct ConsentScript {
    double latency = 0.2;  // unscaled seconds of every answer
    std::optional<std::string> updateError;
    bool formAvailable = false;
    std::optional<std::string> loadError;
    ConsentStatus status = ConsentStatus::NotRequired;  // after a successful update
    std::optional<ConsentChoice> choice;                // none: a shown form waits for Choose()
    double choiceDelay = 1.0;                           // unscaled seconds after the show
    std::optional<std::string> dismissError;
};

// Stand-in of the platform's consent service. Calls are made on the main thread; every answer
// is made on the services' worker and reaches its callback on the main thread through the
// dispatcher, the script's latency (in unscaled time) after the call.
class ConsentService final : public EngineModule {
public:
    explicit ConsentService(Engine& engine) : engine_(engine) {}
    static ConsentService& Current() { return Engine::Current().Module<ConsentService>(); }

    // ---- the service's interface
    void Update(const ConsentRequestParameters& parameters, std::function<void(std::optional<ConsentError>)> onDone);
    bool IsConsentFormAvailable() const { return formAvailable_; }
    void LoadForm(std::function<void(std::shared_ptr<ConsentForm>, std::optional<ConsentError>)> onLoaded);
    ConsentStatus GetConsentStatus() const { return status_; }

    // ---- scripts and readers (tests, the run's journal)
    void SetScript(ConsentScript script) { script_ = std::move(script); }
    const ConsentScript& script() const { return script_; }
    // The user answers the shown form (when the script plays no choice).
    void Choose(ConsentChoice choice);
    bool formShowing() const { return static_cast<bool>(dismissed_); }
    std::vector<ConsentCall> Journal() const;
    std::vector<std::string> Apis() const;

private:
    friend class ConsentForm;
    void ShowForm(int id, std::function<void(std::optional<ConsentError>)> onDismissed);
    void Dismiss(std::optional<ConsentChoice> choice, std::optional<std::string> error);
    ConsentCall Record(std::string api);
    void Add(ConsentCall call);
    // Runs `answer` on the main thread `delay` unscaled seconds from now, by way of the worker.
    void Answer(double delay, std::function<void()> answer);

    Engine& engine_;
    ConsentScript script_;
    bool formAvailable_ = false;
    ConsentStatus status_ = ConsentStatus::Unknown;
    int forms_ = 0;
    std::function<void(std::optional<ConsentError>)> dismissed_;  // set while a form shows
    mutable std::mutex mutex_;
    std::vector<ConsentCall> journal_;
};

}  // namespace engine
