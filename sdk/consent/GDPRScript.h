#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/services/ConsentService.h"

namespace QUAV {

// Asks the consent service once, at the start of its scene, whether privacy consent must be
// gathered, and shows the consent form when it is required. Its answers go nowhere else.
class GDPRScript : public engine::Behaviour {
public:
    // Scaled milliseconds between the scene start and the update.
    static constexpr int kStartDelayMs = 100;

    // The hashed test devices sent with the update: the build setting's one id, none when it is empty.
    static std::vector<std::string> TestDeviceHashedIds();
    static std::vector<std::string> TestDeviceList(std::string_view configured);

    void Awake() override;
    void Start() override;

    // The form loaded from the consent service; none until loaded.
    std::shared_ptr<engine::ConsentForm> _consentForm;

private:
    engine::Task<void> RequestConsent();
    void OnConsentInfoUpdated(std::optional<engine::ConsentError> error);
    void OnLoadConsentForm(std::shared_ptr<engine::ConsentForm> form, std::optional<engine::ConsentError> error);
    void OnShowForm(std::optional<engine::ConsentError> error);
};

}  // namespace QUAV
