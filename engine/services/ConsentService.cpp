/*
 * Plays a consent platform from a script: the information update, the loading of a form, and its
 * showing and dismissal. Update, LoadForm and ShowForm journal the call, copy the script and hand
 * their outcome to Answer, which delays it; the outcome is then journaled before the caller's
 * callback runs. Update's answer sets formAvailable_, which a later LoadForm answer depends on,
 * and a loaded form leads back into ShowForm. The callback held in dismissed_ doubles as the mark
 * that a form is on screen, and Dismiss clears it. The mutex covers only the journal, not that
 * other state.
 */
#include "engine/services/ConsentService.h"

#include "engine/services/RemoteConfigService.h"
#include "engine/services/ScriptFields.h"
#include "engine/services/ServiceJournal.h"
#include "engine/services/ServiceScript.h"

namespace engine {

namespace {

// {"consent": {"latencyMs": 200, "updateError": "text", "formAvailable": true, "loadError": "text",
//              "status": "Required", "choice": "accept", "choiceDelayMs": 1000, "dismissError": "text"}}
const bool kScriptSection = ServiceScript::Register("consent", [](const nlohmann::json& s, Engine& engine, std::string& fault) {
    using namespace script_fields;
    const std::string name = "consent";
    if (!ServiceScript::OnlyKeys(s, name, {"latencyMs", "updateError", "formAvailable", "loadError", "status", "choice",
                                           "choiceDelayMs", "dismissError"},
                                 fault))
        return false;
    auto& service = engine.Module<ConsentService>();
    // Works on a copy that is handed over at the end, so a fault in any key leaves the service's
    // script untouched.
    ConsentScript script = service.script();
    int choice = -1;
    if (!ReadMilliseconds(s, name, "latencyMs", script.latency, fault) ||
        !ReadText(s, name, "updateError", script.updateError, fault) ||
        !ReadBool(s, name, "formAvailable", script.formAvailable, fault) ||
        !ReadText(s, name, "loadError", script.loadError, fault) || !ReadEnum(s, name, "status", script.status, fault) ||
        !ReadChoice(s, name, "choice", {"accept", "deny"}, choice, fault) ||
        !ReadMilliseconds(s, name, "choiceDelayMs", script.choiceDelay, fault) ||
        !ReadText(s, name, "dismissError", script.dismissError, fault))
        return false;
    // A choice still at -1 means none was read, and the script's former choice stays.
    if (choice >= 0) script.choice = choice == 0 ? ConsentChoice::Accept : ConsentChoice::Deny;
    service.SetScript(std::move(script));
    return true;
});

// [{"call": "Update", "frame": 8, "time": 0.133, "underAge": false, "debugGeography": "EEA", "testDevices": 1}, ...]
// The test devices' ids stay out of the file; only their number is written.
const bool kJournalSection = ServiceJournal::Register("consent", [](Engine& engine) {
    nlohmann::json out = nlohmann::json::array();
    auto* service = engine.FindModule<ConsentService>();
    if (!service) return out;
    for (const ConsentCall& c : service->Journal()) {
        nlohmann::json entry = {{"call", c.api}, {"frame", c.frame}, {"time", c.unscaledTime}};
        if (c.parameters) {
            entry["underAge"] = c.parameters->tagForUnderAgeOfConsent;
            entry["debugGeography"] = EnumName(c.parameters->debugSettings.geography);
            entry["testDevices"] = c.parameters->debugSettings.testDeviceHashedIds.size();
        }
        // These three answers always get an "error" key, null on success, so a success reads
        // differently from a call that has no outcome to report.
        if (c.api == "Updated" || c.api == "FormLoaded" || c.api == "Dismissed")
            entry["error"] = c.error ? nlohmann::json(*c.error) : nlohmann::json(nullptr);
        if (c.choice) entry["choice"] = c.choice == ConsentChoice::Accept ? "accept" : "deny";
        out.push_back(std::move(entry));
    }
    return out;
});

}  // namespace

void ConsentForm::Show(std::function<void(std::optional<ConsentError>)> onDismissed) {
    service_.ShowForm(id_, std::move(onDismissed));
}

ConsentCall ConsentService::Record(std::string api) {
    ConsentCall call;
    call.api = std::move(api);
    if (engine_.IsMainThread()) {
        call.frame = engine_.timeState().frameCount;
        call.unscaledTime = engine_.timeState().unscaledTime;
    }
    return call;
}

void ConsentService::Add(ConsentCall call) {
    std::lock_guard lock(mutex_);
    journal_.push_back(std::move(call));
}

// The submitted job does no work of its own: it only returns the answer, for the dispatcher to run
// after the delay. The lambda must be mutable, since a const capture would be copied by std::move
// instead of moved.
void ConsentService::Answer(double delay, std::function<void()> answer) {
    engine_.Module<RemoteConfigService>().Submit(delay, [answer = std::move(answer)]() mutable -> std::function<void()> {
        return std::move(answer);
    });
}

void ConsentService::Update(const ConsentRequestParameters& parameters,
                            std::function<void(std::optional<ConsentError>)> onDone) {
    ConsentCall call = Record("Update");
    call.parameters = parameters;
    Add(std::move(call));
    // Copied now, so a script set while the answer is pending does not alter it.
    const ConsentScript script = script_;
    Answer(script.latency, [this, script, onDone = std::move(onDone)] {
        std::optional<ConsentError> error;
        // A failed update leaves status_ and formAvailable_ at their former values, so a form that
        // was available before still loads.
        if (script.updateError) {
            error = ConsentError{*script.updateError};
        } else {
            status_ = script.status;
            formAvailable_ = script.formAvailable;
        }
        // Recorded when the answer lands, so its frame and time are those of the answer and not of
        // the request.
        ConsentCall answered = Record("Updated");
        if (error) answered.error = error->message;
        Add(std::move(answered));
        if (onDone) onDone(error);
    });
}

void ConsentService::LoadForm(std::function<void(std::shared_ptr<ConsentForm>, std::optional<ConsentError>)> onLoaded) {
    Add(Record("LoadForm"));
    const ConsentScript script = script_;
    Answer(script.latency, [this, script, onLoaded = std::move(onLoaded)] {
        std::shared_ptr<ConsentForm> form;
        std::optional<ConsentError> error;
        if (script.loadError) error = ConsentError{*script.loadError};
        else if (!formAvailable_) error = ConsentError{"no consent form is available"};
        else form = std::make_shared<ConsentForm>(*this, ++forms_);
        ConsentCall loaded = Record("FormLoaded");
        if (error) loaded.error = error->message;
        Add(std::move(loaded));
        // The callback gets either a form or an error, never both and never neither.
        if (onLoaded) onLoaded(std::move(form), error);
    });
}

void ConsentService::ShowForm(int id, std::function<void(std::optional<ConsentError>)> onDismissed) {
    Add(Record("Show"));
    const ConsentScript script = script_;
    // When both reasons hold, the scripted text is the one reported. This path leaves dismissed_
    // alone, so a form already on screen keeps its callback and can still be answered.
    if (dismissed_ || script.dismissError) {
        // A form already on screen, or a scripted failure: dismissed with an error, no answer taken.
        const std::string message = script.dismissError ? *script.dismissError : "a consent form is already showing";
        Answer(script.latency, [this, message, onDismissed = std::move(onDismissed)] {
            ConsentCall dismissed = Record("Dismissed");
            dismissed.error = message;
            Add(std::move(dismissed));
            if (onDismissed) onDismissed(ConsentError{message});
        });
        return;
    }
    dismissed_ = std::move(onDismissed);
    // Without a scripted choice the form stays up until Choose is called. With a latency of 0.2
    // and a choice delay of 1.0, the scripted choice lands after 1.2 seconds.
    if (script.choice)
        Answer(script.latency + script.choiceDelay, [this, choice = *script.choice] {
            // Checked again on landing, because Choose may have closed the form during the delay;
            // a second Dismiss would journal a choice nobody was asked for.
            if (dismissed_) Dismiss(choice, std::nullopt);
        });
}

void ConsentService::Choose(ConsentChoice choice) {
    // With no form on screen the choice is dropped and not journaled.
    if (!dismissed_) return;
    Answer(script_.latency, [this, choice] {
        if (dismissed_) Dismiss(choice, std::nullopt);
    });
}

void ConsentService::Dismiss(std::optional<ConsentChoice> choice, std::optional<std::string> error) {
    // The callback is taken out before it runs, so it may show another form without that one being
    // refused as already showing. The explicit null is needed because a moved-from std::function
    // has an unspecified state.
    auto onDismissed = std::move(dismissed_);
    dismissed_ = nullptr;
    if (choice) {
        // Either choice, accept or deny, counts as consent obtained; which one it was stands only
        // in the journal's "Choice" entry.
        status_ = ConsentStatus::Obtained;
        ConsentCall chosen = Record("Choice");
        chosen.choice = choice;
        Add(std::move(chosen));
    }
    ConsentCall dismissed = Record("Dismissed");
    dismissed.error = error;
    Add(std::move(dismissed));
    // Runs last, so the callback already sees the new status and both journal entries, "Choice"
    // before "Dismissed".
    if (onDismissed) onDismissed(error ? std::optional<ConsentError>(ConsentError{*error}) : std::nullopt);
}

std::vector<ConsentCall> ConsentService::Journal() const {
    std::lock_guard lock(mutex_);
    return journal_;
}

std::vector<std::string> ConsentService::Apis() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (auto& c : journal_) out.push_back(c.api);
    return out;
}

}  // namespace engine
