#pragma once
#include "sdk/networks/Init_.h"

namespace QUAV {

// The second ad network's initialiser (network Max).
class Init_Applovin : public Init_ {
public:
    // The network reports itself initialised and its modules' set-up has run.
    bool isInitDone() override;
    Init_* InitSDK(QUAV::QUAV_Data* data, DictUnitCallback* callbacks) override;
    // Waits for the set-up, then shows the mediation debugger when the configuration allows
    // it and names this network.
    void ShowAdDebugger() override;

private:
    engine::Task<void> ShowDebuggerWhenReady();
};

}  // namespace QUAV
