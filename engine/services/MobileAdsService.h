#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Enum.h"
#include "engine/services/ServiceStandIn.h"

namespace engine {

ENGINE_ENUM(AdapterState, int, NotReady = 0, Ready = 1)

struct AdapterStatus {
    AdapterState InitializationState = AdapterState::Ready;
    std::string Description;
};

// What the first ad network reports when its start-up ends: its mediation adapters in order.
struct InitializationStatus {
    std::vector<std::pair<std::string, AdapterStatus>> adapters;
    const std::vector<std::pair<std::string, AdapterStatus>>& getAdapterStatusMap() const { return adapters; }
};

// What an ad of the first network was paid: micros of the currency and its code.
struct AdValue {
    int64_t micros = 0;
    std::string currencyCode;
};

struct AdInspectorError {
    std::string Message;
};

// One consent value handed to a mediation adapter.
struct AdapterConsentSetting {
    std::string adapter;
    std::string setting;  // "GdprConsent", "CcpaStatus", "ConsentStatus"
    bool value = false;
    std::string consentStringVersion;  // GdprConsent only
};

// Stand-in of the first ad network's start-up: Initialize answers with the adapter map by the
// delivery mode; the adapters' consent setters are recorded; the ad inspector opens and is
// closed by the test. Calls are made on the main thread.
class MobileAdsService final : public EngineModule, public ServiceStandIn {
public:
    static constexpr const char* kFirstAdapter = "MediationAdapterOne";
    static constexpr const char* kSecondAdapter = "MediationAdapterTwo";

    explicit MobileAdsService(Engine& engine);
    static MobileAdsService& Current() { return Engine::Current().Module<MobileAdsService>(); }

    void Initialize(std::function<void(InitializationStatus)> onDone);
    void SetGdprConsent(const std::string& adapter, bool consent, const std::string& consentStringVersion);
    void SetCcpaStatus(const std::string& adapter, bool status);
    void SetConsentStatus(const std::string& adapter, bool status);
    void OpenAdInspector(std::function<void(std::optional<AdInspectorError>)> onClosed);

    // ---- scripts and readers (tests)
    void SetAdapters(std::vector<std::pair<std::string, AdapterStatus>> adapters) { adapters_ = std::move(adapters); }
    const std::vector<AdapterConsentSetting>& ConsentSettings() const { return consents_; }
    bool adInspectorOpen() const { return inspectorOpen_; }
    // The user closes the inspector; its callback gets `error` by the delivery mode.
    void CloseAdInspector(std::optional<AdInspectorError> error = std::nullopt);

private:
    std::vector<std::pair<std::string, AdapterStatus>> adapters_;
    std::vector<AdapterConsentSetting> consents_;
    bool inspectorOpen_ = false;
    std::function<void(std::optional<AdInspectorError>)> inspectorClosed_;
};

}  // namespace engine
