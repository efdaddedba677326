#pragma once
#include "engine/services/MobileAdsService.h"
#include "sdk/networks/Init_.h"

namespace QUAV {

// The first ad network's initialiser (network Admob).
class Init_Admob : public Init_ {
public:
    // The consent-string version handed to the first mediation adapter.
    static constexpr const char* kConsentStringVersion = "v1.0.0";

    bool isInitDone() override { return _isInitDone.load(); }
    Init_* InitSDK(QUAV::QUAV_Data* data, DictUnitCallback* callbacks) override;
    // Waits for the network, then opens the ad inspector when the configuration allows it.
    void ShowAdDebugger() override;

    // The network's start-up ended (on the main thread): fixed adapter consent, adapter
    // states logged, then the modules.
    void HandleInit(const engine::InitializationStatus& status);

private:
    engine::Task<void> ShowDebuggerWhenReady();
};

}  // namespace QUAV
