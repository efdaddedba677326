/*
 * Runs the store's update check as a coroutine that looks at its request once per frame instead of
 * blocking. OnCreated makes the client, Start launches CheckForUpdate, and that awaits the
 * immediate or the flexible routine. The routines all use the one client, so it has to stay alive
 * while they run.
 */
#include "sdk/update/UpdateManager.h"

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/platform/SystemInfo.h"
#include "sdk/CONSTANT.h"

namespace QUAV {

ENGINE_REGISTER_TYPE(UpdateManager, engine::Behaviour, "QUAV.UpdateManager");

using engine::Log;

void UpdateManager::OnCreated() {
    engine::GameObject::DontDestroyOnLoad(gameObject());
    if (engine::SystemInfo::isAndroid()) appUpdateManager = std::make_unique<engine::AppUpdateClient>(engine::Engine::Current());
}

void UpdateManager::Start() {
    // CheckForUpdate uses the client without a test of its own, so it must not be started before
    // OnCreated has made one.
    if (engine::SystemInfo::isAndroid() && appUpdateManager) StartCoroutine(CheckForUpdate());
}

engine::Routine UpdateManager::CheckForUpdate() {
    Log::Info("{}==> Start check update", CONSTANT::Prefix);
    auto operation = appUpdateManager->GetAppUpdateInfo();
    while (!operation->IsDone()) co_await engine::NextFrame();
    if (operation->Error() == engine::AppUpdateError::Unspecified)
        Log::Error("{}==> There is some errors on update", CONSTANT::Prefix);
    Log::Info("{}==> Get update Info success", CONSTANT::Prefix);
    // Leaving here means GetResult is called on a successful query alone.
    if (!operation->IsSuccessful()) {
        Log::Info("{}==> There is no update for now!", CONSTANT::Prefix);
        co_return;
    }
    const engine::AppUpdateInfo info = operation->GetResult();
    if (info.availability != engine::UpdateAvailability::UpdateAvailable) co_return;
    // Immediate wins when both kinds are allowed; when neither is, nothing starts.
    if (info.IsUpdateTypeAllowed(engine::AppUpdateOptions::Immediate())) co_await StartImmediateUpdate(info);
    else if (info.IsUpdateTypeAllowed(engine::AppUpdateOptions::Flexible())) co_await StartFlexibleUpdate(info);
}

// Taken by value so that the coroutine keeps its own copy while it is suspended.
engine::Routine UpdateManager::StartImmediateUpdate(engine::AppUpdateInfo info) {
    Log::Info("{}==> Start Immediate Update ", CONSTANT::Prefix);
    auto request = appUpdateManager->StartUpdate(info, engine::AppUpdateOptions::Immediate());
    // The store's own screen is up meanwhile.
    while (!request->IsDone()) co_await engine::NextFrame();
}

engine::Routine UpdateManager::StartFlexibleUpdate(engine::AppUpdateInfo info) {
    Log::Info("{}==> Start Flexible Update ", CONSTANT::Prefix);
    auto request = appUpdateManager->StartUpdate(info, engine::AppUpdateOptions::Flexible());
    // The downloaded update is left for the store to apply.
    while (!request->IsDone()) {
        // Progress is a fraction, so 0.25 is logged as 25%, with one line per frame.
        Log::Info("{}==> Flexible Update {}%", CONSTANT::Prefix, request->DownloadProgress() * 100.f);
        co_await engine::NextFrame();
    }
}

}  // namespace QUAV
