/*
 * Starts the mediation service for network Max and sets up the modules when it reports itself
 * initialised. InitSDK registers the listener, sets the options and key, then starts the service;
 * the listener leads to onSDKInitDone on the main thread.
 */
#include "sdk/networks/Init_Applovin.h"

#include "engine/services/MediationSdkService.h"
#include "sdk/QUAV_Data.h"

namespace QUAV {

ENGINE_REGISTER_TYPE(Init_Applovin, Init_, "QUAV.Init_Applovin");

// Both are needed: the service can be initialised while onSDKInitDone has yet to run.
bool Init_Applovin::isInitDone() { return engine::MediationSdkService::Current().IsInitialized() && _isInitDone.load(); }

Init_* Init_Applovin::InitSDK(QUAV::QUAV_Data* data, DictUnitCallback* callbacks) {
    _adNetWork = AD_NETWORK::Max;
    Init_::InitSDK(data, callbacks);
    auto& sdk = engine::MediationSdkService::Current();
    engine::Ref<Init_Applovin> self(this);
    // Added before InitializeSdk, so that the end of the start-up cannot pass unheard.
    sdk.AddSdkInitializedListener([self] {
        OnMainThread([self] {
            if (Init_Applovin* me = self.Get()) me->onSDKInitDone();
        });
    });
    sdk.SetVerboseLogging(true);
    // Fixed values, whatever the consent form gathered.
    sdk.SetHasUserConsent(true);
    sdk.SetDoNotSell(true);
    sdk.SetSdkKey(data ? data->AppLovin_SDK_Key : std::string());
    sdk.InitializeSdk();
    return this;
}

void Init_Applovin::ShowAdDebugger() { ShowDebuggerWhenReady().Forget(); }

engine::Task<void> Init_Applovin::ShowDebuggerWhenReady() {
    co_await engine::BindTask(this);
    while (!_isInitDone.load()) co_await engine::Delay(kInitWaitStepMs);
    if (_QUAV_Data && _QUAV_Data->IsMediationDebugger && _QUAV_Data->MEDIATION_NETWORK == AD_NETWORK::Max)
        engine::MediationSdkService::Current().ShowMediationDebugger();
}

}  // namespace QUAV
