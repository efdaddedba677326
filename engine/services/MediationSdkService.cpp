#include "engine/services/MediationSdkService.h"

#include <fmt/format.h>

#include "engine/core/JsonInput.h"
#include "engine/services/ServiceJournal.h"
#include "engine/services/ServiceScript.h"

namespace engine {

namespace {

// Always returns false, so a check can set the message and fail in one statement. For `where`
// "max.refreshSeconds" the text begins with "key 'max.refreshSeconds': ".
bool Fault(std::string& fault, const std::string& where, const std::string& what) {
    fault = "key '" + where + "': " + what;
    return false;
}

// A scripted error's code must be one of the network's names; its third item, a waterfall:
// {"name": ..., "testName": ..., "responses": [{"network": ..., "state": ..., "error": ...}]}.
bool CheckError(const nlohmann::json& fail, const std::string& where, std::string& fault) {
    // Only receives the parse result; the check needs to know whether the name exists. ErrorOf
    // parses it again when the error is raised.
    MaxErrorCode code;
    if (!fail[0].is_string() || !EnumParse(fail[0].get<std::string>(), code))
        return Fault(fault, where + "[0]", "expected an error name (NoFill, NetworkTimeout, NoNetwork, AdLoadFailed, "
                                           "FullscreenAdNotReady or Unspecified), not " + json_input::Short(fail[0]));
    // The waterfall is optional, so a failure with just a code and a message is complete.
    if (fail.size() < 3) return true;
    const nlohmann::json& w = fail[2];
    const std::string at = where + "[2]";
    if (!w.is_object()) return Fault(fault, at, "expected a waterfall object, not " + json_input::Short(w));
    if (!ServiceScript::OnlyKeys(w, at, {"name", "testName", "responses"}, fault)) return false;
    // WaterfallOf reads these fields with value(), which throws on a wrong type, so a mistake has
    // to be caught here, where the key can still be named.
    for (const char* key : {"name", "testName"})
        if (w.contains(key) && !w[key].is_string()) return Fault(fault, at + "." + key, "expected a text");
    if (!w.contains("responses")) return true;
    if (!w["responses"].is_array()) return Fault(fault, at + ".responses", "expected a list");
    for (size_t i = 0; i < w["responses"].size(); ++i) {
        const nlohmann::json& r = w["responses"][i];
        const std::string ri = at + ".responses[" + std::to_string(i) + "]";
        if (!r.is_object()) return Fault(fault, ri, "expected {\"network\", \"state\", \"error\"}");
        if (!ServiceScript::OnlyKeys(r, ri, {"network", "state", "error"}, fault)) return false;
        if (r.contains("network") && !r["network"].is_string()) return Fault(fault, ri + ".network", "expected a text");
        if (r.contains("error") && !r["error"].is_string()) return Fault(fault, ri + ".error", "expected a text");
        MaxAdLoadState state;
        // An absent state is accepted, and WaterfallOf then uses AdLoadNotAttempted.
        if (r.contains("state") && !(r["state"].is_string() && EnumParse(r["state"].get<std::string>(), state)))
            return Fault(fault, ri + ".state", "expected AdLoadNotAttempted, AdLoaded or FailedToLoad, not " +
                                                   json_input::Short(r["state"]));
    }
    return true;
}

// Every {"fail": [...]} of the units' lists (their shape was read already).
bool CheckErrors(const nlohmann::json& units, std::string& fault) {
    // Must run after the units were read successfully, because CheckError indexes into "fail"
    // without testing its shape. The path names the exact entry: the first load of unit "a" is
    // reported under "max.units.a.loads[0].fail". Entries without a "fail" are passed over.
    for (auto& [id, unit] : units.items())
        for (const char* list : {"loads", "shows"}) {
            if (!unit.contains(list)) continue;
            for (size_t i = 0; i < unit[list].size(); ++i) {
                const nlohmann::json& e = unit[list][i];
                if (e.is_object() && e.contains("fail") &&
                    !CheckError(e["fail"], "max.units." + id + "." + list + "[" + std::to_string(i) + "].fail", fault))
                    return false;
            }
        }
    return true;
}

// {"max": {"delivery": ..., "latencyMs": ..., "initialized": true|false, "refreshSeconds": 30,
//          "units": {...}}}
const bool kScriptSection = ServiceScript::Register("max", [](const nlohmann::json& s, Engine& engine, std::string& fault) {
    if (!ServiceScript::OnlyKeys(s, "max", {"delivery", "latencyMs", "initialized", "refreshSeconds", "units"}, fault))
        return false;
    auto& sdk = engine.Module<MediationSdkService>();
    if (s.contains("initialized") && !s["initialized"].is_boolean())
        return Fault(fault, "max.initialized", "expected true or false, not " + json_input::Short(s["initialized"]));
    if (s.contains("refreshSeconds")) {
        const nlohmann::json& r = s["refreshSeconds"];
        // Accepts values above 0 up to and including 86400. A period of 0 would make RefreshDue
        // post its next reload with no wait at all.
        if (!r.is_number() || r.get<double>() <= 0.0 || r.get<double>() > 86400.0)
            return Fault(fault, "max.refreshSeconds", "expected seconds above 0, not " + json_input::Short(r));
    }
    if (s.contains("units")) {
        // A trial read into a scratch object, so that a fault in the units leaves the module's own
        // ones untouched.
        AdUnitScript check;
        if (!check.Read(s["units"], "max.units", MediationSdkService::UnitRules(), fault)) return false;
        if (!CheckErrors(s["units"], fault)) return false;
    }
    // Comes after the checks and before the remaining settings: if the delivery keys are refused,
    // initialization, refresh period and units stay as they were.
    if (!ServiceScript::ReadDelivery(s, "max", sdk, fault)) return false;
    if (s.contains("initialized")) sdk.ForceInitialized(s["initialized"].get<bool>());
    if (s.contains("refreshSeconds")) sdk.SetRefreshSeconds(s["refreshSeconds"].get<double>());
    // The same input has already passed the trial read under the same rules, so the result isn't
    // tested again.
    if (s.contains("units")) sdk.units().Read(s["units"], "max.units", MediationSdkService::UnitRules(), fault);
    return true;
});

// Optional values appear only when set. A view has either "position" or "pointDp": one created at
// the point (10, 20) gets [10, 20], while one that was configured but never created gets neither.
nlohmann::json ViewsJournal(const MediationSdkService& sdk, MaxViewKind kind) {
    nlohmann::json out = nlohmann::json::object();
    for (auto& [id, v] : sdk.Views(kind)) {
        nlohmann::json j = {{"created", v.created}, {"loads", v.loads}, {"visible", v.visible},
                            {"autoRefresh", v.autoRefresh}};
        if (v.position) j["position"] = EnumName(*v.position);
        else if (v.created > 0) j["pointDp"] = {v.xDp, v.yDp};
        if (v.widthDp) j["widthDp"] = *v.widthDp;
        if (v.color) j["color"] = *v.color;
        out[id] = std::move(j);
    }
    return out;
}

// {"max": {"calls": [...], "banners": {id: {...}}, "mrecs": {id: {...}}}}
const bool kJournalSection = ServiceJournal::Register("max", [](Engine& engine) {
    auto* sdk = engine.FindModule<MediationSdkService>();
    // Without a module the section keeps its three keys, all empty, so readers needn't handle a
    // missing one.
    if (!sdk) return nlohmann::json{{"calls", nlohmann::json::array()}, {"banners", nlohmann::json::object()},
                                    {"mrecs", nlohmann::json::object()}};
    return nlohmann::json{{"calls", ServiceJournal::CallsOf(*sdk)},
                          {"banners", ViewsJournal(*sdk, MaxViewKind::Banner)},
                          {"mrecs", ViewsJournal(*sdk, MaxViewKind::MRec)}};
});

}  // namespace

// Sets the default show at construction, so it is in place even when no "max" section is read.
MediationSdkService::MediationSdkService(Engine& engine) : ServiceStandIn(engine) {
    units_.SetDefaultShow(UnitRules().defaultShow);
}

void MediationSdkService::SetVerboseLogging(bool enabled) {
    Enter("SetVerboseLogging", fmt::format("{}", enabled));
    verbose_ = enabled;
}

void MediationSdkService::SetHasUserConsent(bool consent) {
    Enter("SetHasUserConsent", fmt::format("{}", consent));
    consent_ = consent;
}

void MediationSdkService::SetDoNotSell(bool doNotSell) {
    Enter("SetDoNotSell", fmt::format("{}", doNotSell));
    doNotSell_ = doNotSell;
}

void MediationSdkService::SetSdkKey(const std::string& key) {
    // A credential: the journal only says whether one was given.
    Enter("SetSdkKey", key.empty() ? "(empty)" : "(set)");
    key_ = key;
}

// A listener added after initialization isn't called on the spot; it waits for the next delivery
// from InitializeSdk.
void MediationSdkService::AddSdkInitializedListener(std::function<void()> fn) {
    std::lock_guard lock(listenersMutex_);
    listeners_.push_back(std::move(fn));
}

void MediationSdkService::InitializeSdk() {
    Enter("InitializeSdk");
    Deliver([this] {
        // Set before the listeners run, so one that asks for the state already finds the SDK
        // initialized.
        initialized_.store(true);
        std::vector<std::function<void()>> listeners;
        {
            std::lock_guard lock(listenersMutex_);
            // Copied under the lock and called outside it, so a listener can add another without
            // blocking on the same mutex. The added one isn't part of this round. Calling
            // InitializeSdk again notifies all listeners again.
            listeners = listeners_;
        }
        for (auto& fn : listeners)
            if (fn) fn();
    });
}

void MediationSdkService::ShowMediationDebugger() {
    Enter("ShowMediationDebugger");
    ++debuggerShown_;
}

float MediationSdkService::GetScreenDensity() const { return engine_.screenDpi(); }

}  // namespace engine
