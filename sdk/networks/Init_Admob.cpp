/*
 * Starts the Admob service and, when it answers, sets up the modules through the base class. The
 * path is InitSDK, then the service's callback, then HandleInit on the main thread, which ends in
 * onSDKInitDone. That call sets the done flag the debugger task waits for.
 */
#include "sdk/networks/Init_Admob.h"

#include "engine/core/Log.h"
#include "sdk/CONSTANT.h"
#include "sdk/QUAV_Data.h"

namespace QUAV {

ENGINE_REGISTER_TYPE(Init_Admob, Init_, "QUAV.Init_Admob");

using engine::Log;

Init_* Init_Admob::InitSDK(QUAV::QUAV_Data* data, DictUnitCallback* callbacks) {
    // Set before the base call, which logs the network's name.
    _adNetWork = AD_NETWORK::Admob;
    Init_::InitSDK(data, callbacks);
    engine::Ref<Init_Admob> self(this);
    engine::MobileAdsService::Current().Initialize([self](engine::InitializationStatus status) {
        // The network may answer on a thread of its own; the handler runs on the main thread.
        OnMainThread([self, status = std::move(status)] {
            if (Init_Admob* me = self.Get()) me->HandleInit(status);
        });
    });
    return this;
}

void Init_Admob::HandleInit(const engine::InitializationStatus& status) {
    Log::Info("Admob sdk init done {}", fmt::format("InitializationStatus({} adapters)", status.getAdapterStatusMap().size()));
    auto& ads = engine::MobileAdsService::Current();
    // Fixed consent values, whatever the consent form gathered.
    ads.SetGdprConsent(engine::MobileAdsService::kFirstAdapter, true, kConsentStringVersion);
    ads.SetCcpaStatus(engine::MobileAdsService::kFirstAdapter, true);
    ads.SetConsentStatus(engine::MobileAdsService::kSecondAdapter, true);
    for (const auto& [name, adapter] : status.getAdapterStatusMap()) {
        if (adapter.InitializationState == engine::AdapterState::NotReady) Log::Info("Adapter: " + name + " not ready.");
        else Log::Info("Adapter: " + name + " is initialized.");
    }
    // Last on purpose: the consent values are in place before a module is made and can ask for an
    // ad.
    onSDKInitDone();
}

void Init_Admob::ShowAdDebugger() { ShowDebuggerWhenReady().Forget(); }

engine::Task<void> Init_Admob::ShowDebuggerWhenReady() {
    co_await engine::BindTask(this);
    while (!_isInitDone.load()) co_await engine::Delay(kInitWaitStepMs);
    // Read after the wait, so ShowAdDebugger may be called before InitSDK has stored the
    // configuration.
    if (!_QUAV_Data || !_QUAV_Data->IsMediationDebugger) co_return;
    engine::MobileAdsService::Current().OpenAdInspector([](std::optional<engine::AdInspectorError> error) {
        // An empty optional means the inspector reported no error. The message is copied into the
        // job because `error` ends with this callback.
        if (!error) return;
        OnMainThread([message = error->Message] {
            Log::Error(std::string(CONSTANT::Prefix) + "==> ADMOB debugger error: " + message);
        });
    });
}

}  // namespace QUAV
