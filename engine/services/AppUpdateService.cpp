/*
 * Plays the app store's side of an update from a script and journals the calls and answers. A
 * client asks for the update information, which arrives after the script's latency, and then
 * passes it to Start, which either refuses at once or puts the request in running_. From there
 * Advance, hooked to the Dispatch phase, moves each request on by one step per frame until it is
 * declined or complete. Operations and requests are shared with the caller, who polls them for
 * done. The mutex guards only the journal and the client count; script_ and running_ rely on calls
 * staying on the main thread.
 */
#include "engine/services/AppUpdateService.h"

#include <algorithm>

#include "engine/services/RemoteConfigService.h"
#include "engine/services/ScriptFields.h"
#include "engine/services/ServiceJournal.h"
#include "engine/services/ServiceScript.h"

namespace engine {

namespace {

// {"update": {"latencyMs": 200, "error": "Unspecified", "successful": true, "availability": "UpdateAvailable",
//             "immediateAllowed": false, "flexibleAllowed": true, "progressStep": 0.25, "immediateAnswer": "decline"}}
const bool kScriptSection = ServiceScript::Register("update", [](const nlohmann::json& s, Engine& engine, std::string& fault) {
    using namespace script_fields;
    const std::string name = "update";
    if (!ServiceScript::OnlyKeys(s, name, {"latencyMs", "error", "successful", "availability", "immediateAllowed",
                                           "flexibleAllowed", "progressStep", "immediateAnswer"},
                                 fault))
        return false;
    auto& service = engine.Module<AppUpdateService>();
    // The fields are read into a copy, and SetScript runs only after every read has succeeded, so
    // a fault in a late key leaves the service's script as it was.
    AppUpdateScript script = service.script();
    double step = script.progressStep;
    // While this stays -1 no answer was read, and the script keeps the one it had; 0 and 1 are
    // places in the accept/decline list.
    int answer = -1;
    // The lower bound of 0.001 keeps the step above zero; with a step of 0 an accepted update
    // would never reach 1 and never be done.
    if (!ReadMilliseconds(s, name, "latencyMs", script.latency, fault) || !ReadEnum(s, name, "error", script.error, fault) ||
        !ReadBool(s, name, "successful", script.successful, fault) ||
        !ReadEnum(s, name, "availability", script.availability, fault) ||
        !ReadBool(s, name, "immediateAllowed", script.immediateAllowed, fault) ||
        !ReadBool(s, name, "flexibleAllowed", script.flexibleAllowed, fault) ||
        !ReadNumber(s, name, "progressStep", 0.001, 1.0, step, fault) ||
        !ReadChoice(s, name, "immediateAnswer", {"accept", "decline"}, answer, fault))
        return false;
    script.progressStep = static_cast<float>(step);
    if (answer >= 0) script.immediateAnswer = answer == 0 ? ImmediateUpdateAnswer::Accept : ImmediateUpdateAnswer::Decline;
    service.SetScript(script);
    return true;
});

// {"clientsMade": 1, "calls": [{"call": "GetAppUpdateInfo", "frame": 9, "time": 0.15}, ...]}
const bool kJournalSection = ServiceJournal::Register("update", [](Engine& engine) {
    nlohmann::json calls = nlohmann::json::array();
    auto* service = engine.FindModule<AppUpdateService>();
    if (!service) return nlohmann::json{{"clientsMade", 0}, {"calls", std::move(calls)}};
    for (const AppUpdateCall& c : service->Journal()) {
        nlohmann::json entry = {{"call", c.api}, {"frame", c.frame}, {"time", c.unscaledTime}};
        // Only calls that concern one kind of update carry a type, so the key is left out for the
        // others.
        if (c.type) entry["type"] = EnumName(*c.type);
        calls.push_back(std::move(entry));
    }
    return nlohmann::json{{"clientsMade", service->clientsMade()}, {"calls", std::move(calls)}};
});

}  // namespace

AppUpdateService::AppUpdateService(Engine& engine) : engine_(engine) {
    hook_ = engine_.AddPhaseHook(FramePhase::Dispatch, [this] { Advance(); });
}

// The hook's lambda holds this, so it must be gone before the service is.
AppUpdateService::~AppUpdateService() { engine_.RemovePhaseHook(hook_); }

// Takes no lock and does not touch the journal, so it can also be called with mutex_ held, as the
// client's constructor does.
AppUpdateCall AppUpdateService::Record(std::string api, std::optional<AppUpdateType> type) {
    AppUpdateCall call;
    call.api = std::move(api);
    call.type = type;
    if (engine_.IsMainThread()) {
        call.frame = engine_.timeState().frameCount;
        call.unscaledTime = engine_.timeState().unscaledTime;
    }
    return call;
}

void AppUpdateService::Add(AppUpdateCall call) {
    std::lock_guard lock(mutex_);
    journal_.push_back(std::move(call));
}

int AppUpdateService::clientsMade() const {
    std::lock_guard lock(mutex_);
    return clients_;
}

std::vector<AppUpdateCall> AppUpdateService::Journal() const {
    std::lock_guard lock(mutex_);
    return journal_;
}

std::vector<std::string> AppUpdateService::Apis() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (auto& c : journal_) out.push_back(c.api);
    return out;
}

std::shared_ptr<AppUpdateInfoOperation> AppUpdateService::RequestInfo() {
    Add(Record("GetAppUpdateInfo"));
    auto operation = std::make_shared<AppUpdateInfoOperation>();
    // The answer uses the script as it stands at the request; a later SetScript does not change
    // one that is under way.
    const AppUpdateScript script = script_;
    // The store's answer is made on the worker; the operation is only written on the main thread.
    engine_.Module<RemoteConfigService>().Submit(script.latency, [this, operation, script]() -> std::function<void()> {
        AppUpdateInfo result{script.availability, script.immediateAllowed, script.flexibleAllowed};
        return [this, operation, script, result] {
            operation->error_ = script.error;
            operation->successful_ = script.successful;
            operation->result_ = result;
            // The result is filled in even when the script sets an error or no success, so done
            // alone does not tell the caller that the information is usable.
            operation->done_ = true;
            Add(Record("InfoAnswered"));
        };
    });
    return operation;
}

std::shared_ptr<AppUpdateRequest> AppUpdateService::Start(const AppUpdateInfo& info, const AppUpdateOptions& options) {
    Add(Record("StartUpdate", options.type));
    auto request = std::make_shared<AppUpdateRequest>();
    request->type_ = options.type;
    // The check uses the info the caller passes in, not the current script. A refused request is
    // done with its progress still 0 and never enters running_, whereas a completed one is done at
    // 1.
    if (info.availability != UpdateAvailability::UpdateAvailable || !info.IsUpdateTypeAllowed(options)) {
        // The store refuses at once what it did not offer.
        request->done_ = true;
        Add(Record("Refused", options.type));
        return request;
    }
    running_.push_back(request);
    return request;
}

void AppUpdateService::Advance() {
    for (auto& r : running_) {
        // Reads the live script, so a changed answer or step also affects updates already running.
        // A decline ends the request without moving its progress.
        if (r->type_ == AppUpdateType::Immediate && script_.immediateAnswer == ImmediateUpdateAnswer::Decline) {
            r->done_ = true;
            Add(Record("Declined", r->type_));
            continue;
        }
        // With a step of 0.3 the progress goes 0.3, 0.6, 0.9 and then 1 instead of 1.2, so the
        // update is done on the fourth frame.
        r->progress_ = std::min(1.f, r->progress_ + script_.progressStep);
        if (r->progress_ >= 1.f) {
            r->done_ = true;
            Add(Record("UpdateDone", r->type_));
        }
    }
    // Removal waits until the loop is over, since erasing inside it would invalidate its
    // iterators. The caller's shared pointer keeps a finished request readable.
    std::erase_if(running_, [](const auto& r) { return r->done_; });
}

AppUpdateClient::AppUpdateClient(Engine& engine) : service_(engine.Module<AppUpdateService>()) {
    // Appends directly instead of through Add, which would lock the same non-recursive mutex
    // again. One lock also makes the count and its journal entry appear together.
    std::lock_guard lock(service_.mutex_);
    ++service_.clients_;
    AppUpdateCall call = service_.Record("ClientMade");
    service_.journal_.push_back(std::move(call));
}

std::shared_ptr<AppUpdateInfoOperation> AppUpdateClient::GetAppUpdateInfo() { return service_.RequestInfo(); }

std::shared_ptr<AppUpdateRequest> AppUpdateClient::StartUpdate(const AppUpdateInfo& info, const AppUpdateOptions& options) {
    return service_.Start(info, options);
}

}  // namespace engine
