#pragma once
#include <memory>

#include "engine/async/Routine.h"
#include "engine/services/AppUpdateService.h"
#include "sdk/Singleton.h"

namespace QUAV {

// Asks the app store, on Android only, whether a newer version exists when its scene starts,
// and starts an immediate update when the store allows one, else a flexible one.
class UpdateManager : public Singleton<UpdateManager> {
public:
    // Its own creation step: it keeps its object across loads and, on Android, makes the client.
    // It does not register the instance; Instant() does.
    void OnCreated() override;
    void Start() override;

    // The app-store update client; none off Android.
    std::unique_ptr<engine::AppUpdateClient> appUpdateManager;

private:
    engine::Routine CheckForUpdate();
    engine::Routine StartImmediateUpdate(engine::AppUpdateInfo info);
    engine::Routine StartFlexibleUpdate(engine::AppUpdateInfo info);
};

}  // namespace QUAV
