/*
 * Connects the ads service to the "admob" sections of the service script and the journal, and
 * answers its start, consent and ad inspector calls. Two registrations run during static
 * initialization: one applies a script to the engine's service, the other writes the recorded
 * calls out as JSON. The service methods log themselves with Enter first, then change the stored
 * state, and hand callbacks to Deliver, which decides when they run. The inspector has an order to
 * keep: a close only counts after an open.
 */
#include "engine/services/MobileAdsService.h"

#include <fmt/format.h>

#include "engine/core/JsonInput.h"
#include "engine/services/MobileAdsNative.h"
#include "engine/services/ServiceJournal.h"
#include "engine/services/ServiceScript.h"

namespace engine {

namespace {
// {"admob": {"delivery": ..., "latencyMs": ...,
//            "adapters": [{"name": "A", "ready": true, "description": "..."}]}}
bool ReadAdapters(const nlohmann::json& list, std::vector<std::pair<std::string, AdapterStatus>>& out, std::string& fault) {
    // On a fault the list may already hold the adapters read before it, so the caller uses it only
    // after success.
    if (!list.is_array()) {
        fault = "key 'admob.adapters': expected a list of adapters";
        return false;
    }
    for (size_t i = 0; i < list.size(); ++i) {
        const nlohmann::json& a = list[i];
        const std::string where = "admob.adapters[" + std::to_string(i) + "]";
        if (!a.is_object()) {
            fault = "key '" + where + "': expected an object";
            return false;
        }
        if (!ServiceScript::OnlyKeys(a, where, {"name", "ready", "description"}, fault)) return false;
        // The key is tested before it is read, because operator[] on a const JSON object must not
        // be given a missing key.
        if (!a.contains("name") || !a["name"].is_string() || a["name"].get<std::string>().empty()) {
            fault = "key '" + where + ".name': expected a name";
            return false;
        }
        // "ready" and "description" are optional; without them the status keeps its default
        // values.
        AdapterStatus status;
        if (a.contains("ready")) {
            if (!a["ready"].is_boolean()) {
                fault = "key '" + where + ".ready': expected true or false, not " + json_input::Short(a["ready"]);
                return false;
            }
            status.InitializationState = a["ready"].get<bool>() ? AdapterState::Ready : AdapterState::NotReady;
        }
        if (a.contains("description")) {
            if (!a["description"].is_string()) {
                fault = "key '" + where + ".description': expected a text";
                return false;
            }
            status.Description = a["description"].get<std::string>();
        }
        // Kept in script order. A name used twice gives two entries, as nothing here merges them.
        out.emplace_back(a["name"].get<std::string>(), status);
    }
    return true;
}

// The constant exists for its initializer, which registers the reader. The parts are applied one
// after another and not as a whole: with a fault in "natives", the delivery mode, adapters and
// units before it have already been set.
const bool kScriptSection = ServiceScript::Register("admob", [](const nlohmann::json& s, Engine& engine, std::string& fault) {
    if (!ServiceScript::OnlyKeys(s, "admob", {"delivery", "latencyMs", "adapters", "units", "natives"}, fault))
        return false;
    auto& ads = engine.Module<MobileAdsService>();
    if (!ServiceScript::ReadDelivery(s, "admob", ads, fault)) return false;
    if (s.contains("adapters")) {
        // Read into a local list first, so a fault leaves the service's adapters as they were.
        std::vector<std::pair<std::string, AdapterStatus>> adapters;
        if (!ReadAdapters(s["adapters"], adapters, fault)) return false;
        ads.SetAdapters(std::move(adapters));
    }
    if (s.contains("units") && !ads.unitScript().Read(s["units"], "admob.units", MobileAdsService::UnitRules(), fault))
        return false;
    if (s.contains("natives") && !ads.native().ReadScript(s["natives"], fault)) return false;
    return true;
});

// [{"call": "LoadAd", "arguments": "Rewarded reward-0", "frame": 3, "time": 0.05, "mainThread": true}, ...]
const bool kJournalSection = ServiceJournal::Register("admob", [](Engine& engine) {
    nlohmann::json out = nlohmann::json::array();
    // FindModule can return null, and an engine without the service then gets an empty array.
    auto* ads = engine.FindModule<MobileAdsService>();
    if (!ads) return out;
    for (const ServiceCall& c : ads->Calls())
        out.push_back({{"call", c.api},
                       {"arguments", c.arguments},
                       {"frame", c.frame},
                       {"time", c.unscaledTime},
                       {"mainThread", c.mainThread}});
    return out;
});
}  // namespace

MobileAdsService::MobileAdsService(Engine& engine) : ServiceStandIn(engine) {
    // Set before a script is read, so units have the default show outcome even when no script
    // mentions them.
    units_.SetDefaultShow(UnitRules().defaultShow);
    // Both adapters start as ready, which lets Initialize report success without a script.
    adapters_ = {{kFirstAdapter, {AdapterState::Ready, "ready"}}, {kSecondAdapter, {AdapterState::Ready, "ready"}}};
}

void MobileAdsService::Initialize(std::function<void(InitializationStatus)> onDone) {
    Enter("Initialize");
    // The adapters are copied at the time of the call. If SetAdapters runs before the answer is
    // delivered, this answer still shows the old states.
    InitializationStatus status{adapters_};
    Deliver([onDone = std::move(onDone), status = std::move(status)] {
        // Calling an empty std::function throws, so a caller that passes no callback is skipped.
        if (onDone) onDone(status);
    });
}

void MobileAdsService::SetGdprConsent(const std::string& adapter, bool consent, const std::string& version) {
    Enter("SetGdprConsent", fmt::format("{}, {}, {}", adapter, consent, version));
    // Consents are appended and never replaced: giving consent and then withdrawing it leaves two
    // entries, in call order.
    consents_.push_back({adapter, "GdprConsent", consent, version});
}

void MobileAdsService::SetCcpaStatus(const std::string& adapter, bool status) {
    Enter("SetCcpaStatus", fmt::format("{}, {}", adapter, status));
    // Only the GDPR call has a version; the other two kinds of consent store an empty text in its
    // place.
    consents_.push_back({adapter, "CcpaStatus", status, ""});
}

void MobileAdsService::SetConsentStatus(const std::string& adapter, bool status) {
    Enter("SetConsentStatus", fmt::format("{}, {}", adapter, status));
    consents_.push_back({adapter, "ConsentStatus", status, ""});
}

// Just notes that the inspector is open and keeps the callback, which waits for CloseAdInspector.
// Opening again before a close replaces the callback, and the earlier one is not called.
void MobileAdsService::OpenAdInspector(std::function<void(std::optional<AdInspectorError>)> onClosed) {
    Enter("OpenAdInspector");
    inspectorOpen_ = true;
    inspectorClosed_ = std::move(onClosed);
}

void MobileAdsService::CloseAdInspector(std::optional<AdInspectorError> error) {
    // A close without an open does nothing, so one open gives at most one callback.
    if (!inspectorOpen_) return;
    inspectorOpen_ = false;
    // The callback is taken out and the state cleared before delivery, so a handler that opens the
    // inspector again does not have its new callback wiped. The explicit null is needed because a
    // moved-from std::function has an unspecified value.
    auto closed = std::move(inspectorClosed_);
    inspectorClosed_ = nullptr;
    Deliver([closed = std::move(closed), error = std::move(error)] {
        if (closed) closed(error);
    });
}

}  // namespace engine
