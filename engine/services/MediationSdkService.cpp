#include "engine/services/MediationSdkService.h"

#include <fmt/format.h>

#include "engine/core/JsonInput.h"
#include "engine/services/ServiceScript.h"

namespace engine {

namespace {
// {"max": {"delivery": ..., "latencyMs": ..., "initialized": true|false}}
const bool kScriptSection = ServiceScript::Register("max", [](const nlohmann::json& s, Engine& engine, std::string& fault) {
    if (!ServiceScript::OnlyKeys(s, "max", {"delivery", "latencyMs", "initialized"}, fault)) return false;
    auto& sdk = engine.Module<MediationSdkService>();
    if (!ServiceScript::ReadDelivery(s, "max", sdk, fault)) return false;
    if (s.contains("initialized")) {
        if (!s["initialized"].is_boolean()) {
            fault = "key 'max.initialized': expected true or false, not " + json_input::Short(s["initialized"]);
            return false;
        }
        sdk.ForceInitialized(s["initialized"].get<bool>());
    }
    return true;
});
}  // namespace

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

void MediationSdkService::AddSdkInitializedListener(std::function<void()> fn) {
    std::lock_guard lock(listenersMutex_);
    listeners_.push_back(std::move(fn));
}

void MediationSdkService::InitializeSdk() {
    Enter("InitializeSdk");
    Deliver([this] {
        initialized_.store(true);
        std::vector<std::function<void()>> listeners;
        {
            std::lock_guard lock(listenersMutex_);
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
