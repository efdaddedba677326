#include "engine/services/MobileAdsService.h"

#include <fmt/format.h>

namespace engine {

MobileAdsService::MobileAdsService(Engine& engine) : ServiceStandIn(engine) {
    adapters_ = {{kFirstAdapter, {AdapterState::Ready, "ready"}}, {kSecondAdapter, {AdapterState::Ready, "ready"}}};
}

void MobileAdsService::Initialize(std::function<void(InitializationStatus)> onDone) {
    Enter("Initialize");
    InitializationStatus status{adapters_};
    Deliver([onDone = std::move(onDone), status = std::move(status)] {
        if (onDone) onDone(status);
    });
}

void MobileAdsService::SetGdprConsent(const std::string& adapter, bool consent, const std::string& version) {
    Enter("SetGdprConsent", fmt::format("{}, {}, {}", adapter, consent, version));
    consents_.push_back({adapter, "GdprConsent", consent, version});
}

void MobileAdsService::SetCcpaStatus(const std::string& adapter, bool status) {
    Enter("SetCcpaStatus", fmt::format("{}, {}", adapter, status));
    consents_.push_back({adapter, "CcpaStatus", status, ""});
}

void MobileAdsService::SetConsentStatus(const std::string& adapter, bool status) {
    Enter("SetConsentStatus", fmt::format("{}, {}", adapter, status));
    consents_.push_back({adapter, "ConsentStatus", status, ""});
}

void MobileAdsService::OpenAdInspector(std::function<void(std::optional<AdInspectorError>)> onClosed) {
    Enter("OpenAdInspector");
    inspectorOpen_ = true;
    inspectorClosed_ = std::move(onClosed);
}

void MobileAdsService::CloseAdInspector(std::optional<AdInspectorError> error) {
    if (!inspectorOpen_) return;
    inspectorOpen_ = false;
    auto closed = std::move(inspectorClosed_);
    inspectorClosed_ = nullptr;
    Deliver([closed = std::move(closed), error = std::move(error)] {
        if (closed) closed(error);
    });
}

}  // namespace engine
