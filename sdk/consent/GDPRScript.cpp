/*
 * Runs a chain of consent requests in which each answer starts the next step. Start launches
 * RequestConsent, whose update leads to OnConsentInfoUpdated, then to loading the form in
 * OnLoadConsentForm, then to showing it and OnShowForm. An error at any step is logged and ends
 * the chain, with no retry. Each callback holds a Ref and looks the object up again, so an answer
 * that finds it gone is dropped.
 */
#include "sdk/consent/GDPRScript.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "sdk/CONSTANT.h"

// The hashed id of the studio's consent test device: a build setting, empty unless given.
#ifndef CAT_CONSENT_TEST_DEVICE_ID
#define CAT_CONSENT_TEST_DEVICE_ID ""
#endif

namespace QUAV {

ENGINE_REGISTER_TYPE(GDPRScript, engine::Behaviour, "QUAV.GDPRScript");

using engine::Log;

// An empty setting must give an empty list, not a list holding one empty id.
std::vector<std::string> GDPRScript::TestDeviceList(std::string_view configured) {
    if (configured.empty()) return {};
    return {std::string(configured)};
}

std::vector<std::string> GDPRScript::TestDeviceHashedIds() { return TestDeviceList(CAT_CONSENT_TEST_DEVICE_ID); }

// The object outlives its scene, so answers that arrive after a scene change still find it.
void GDPRScript::Awake() { engine::GameObject::DontDestroyOnLoad(gameObject()); }

void GDPRScript::Start() { RequestConsent().Forget(); }

engine::Task<void> GDPRScript::RequestConsent() {
    co_await engine::BindTask(this);
    co_await engine::Delay(kStartDelayMs);
    engine::ConsentRequestParameters parameters;
    parameters.tagForUnderAgeOfConsent = false;
    parameters.debugSettings.geography = engine::DebugGeography::EEA;
    parameters.debugSettings.testDeviceHashedIds = TestDeviceHashedIds();
    engine::Ref<GDPRScript> self(this);
    engine::ConsentService::Current().Update(parameters, [self](std::optional<engine::ConsentError> error) {
        if (GDPRScript* s = self.Get()) s->OnConsentInfoUpdated(std::move(error));
    });
}

void GDPRScript::OnConsentInfoUpdated(std::optional<engine::ConsentError> error) {
    if (error) {
        Log::Error("{}==>GDPR OnConsentInfoUpdated Error: {}", CONSTANT::Prefix, error->message);
        return;
    }
    auto& service = engine::ConsentService::Current();
    // Having no form to offer is not an error, so the chain ends here without a log.
    if (!service.IsConsentFormAvailable()) return;
    Log::Info("{}==>Call load consen", CONSTANT::Prefix);
    engine::Ref<GDPRScript> self(this);
    service.LoadForm([self](std::shared_ptr<engine::ConsentForm> form, std::optional<engine::ConsentError> error) {
        if (GDPRScript* s = self.Get()) s->OnLoadConsentForm(std::move(form), std::move(error));
    });
}

void GDPRScript::OnLoadConsentForm(std::shared_ptr<engine::ConsentForm> form, std::optional<engine::ConsentError> error) {
    if (error) {
        Log::Error("{}==>GDPR OnLoadConsentForm Error: {}", CONSTANT::Prefix, error->message);
        return;
    }
    // The field keeps the form alive after this call returns, while it is on screen. It is stored
    // before the status check, so a form that need not be shown is kept too.
    _consentForm = std::move(form);
    // The status is read after the load, and only Required shows the form; any other status leaves
    // it loaded but unseen.
    if (!_consentForm || engine::ConsentService::Current().GetConsentStatus() != engine::ConsentStatus::Required) return;
    engine::Ref<GDPRScript> self(this);
    _consentForm->Show([self](std::optional<engine::ConsentError> error) {
        if (GDPRScript* s = self.Get()) s->OnShowForm(std::move(error));
    });
}

// Last step of the chain: an absent error needs no action, and no new form is loaded.
void GDPRScript::OnShowForm(std::optional<engine::ConsentError> error) {
    // The answer itself is not read or passed on.
    if (error) Log::Error("{}==>GDPR OnShowForm Error: {}", CONSTANT::Prefix, error->message);
}

}  // namespace QUAV
