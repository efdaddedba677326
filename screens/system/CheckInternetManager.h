#pragma once
#include "foundation/core/Singleton.h"

// Watches the device's reachability every frame while the remote switch "offline_play_on_off"
// is on (never in the creative build) and opens the no-connection notice when it is lost.
class CheckInternetManager : public CatUtilities::Singleton<CheckInternetManager> {
public:
    void UpdateInternet();

    void Start() override;
    void Update() override;

private:
    bool warnedUnreadable_ = false;  // the switch could not be read; warned once until it reads again
};
