/*
 * Passes each frame through three gates in order, the remote switch, the creative build and the
 * reachability, and opens the notice only when all let it through. UpdateInternet holds just the
 * last gate, so a direct call skips the first two. Nothing here closes the notice again; its own
 * reload button does that.
 */
#include "screens/system/CheckInternetManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/state/GameManager.h"
#include "foundation/ui/UIManager.h"
#include "screens/ads/FirebaseKeys.h"
#include "screens/system/NoInternetPopup.h"
#include "sdk/remote/VosqConfigValue.h"

ENGINE_REGISTER_TYPE(CheckInternetManager, engine::Behaviour, "CheckInternetManager");

// The object outlives scene changes, so one instance keeps watching in the later scenes.
void CheckInternetManager::Start() { engine::GameObject::DontDestroyOnLoad(gameObject()); }

void CheckInternetManager::Update() {
    bool watch = false;
    QUAV::VosqConfigValue value = FirebaseKeys::offline_play_on_off();
    try {
        watch = value.BooleanValue();
        // A successful read rearms the warning, so a switch that turns unreadable later is
        // reported once more.
        warnedUnreadable_ = false;
    } catch (const QUAV::FormatException&) {
        // An unreadable switch counts as off; one warning, not one error a frame.
        if (!warnedUnreadable_)
            engine::Log::Warning("CheckInternetManager: \"offline_play_on_off\" is not a boolean ('{}'); the watch is off",
                                 value.StringValue().substr(0, 40));
        warnedUnreadable_ = true;
    }
    if (!watch) return;
    // Without a GameManager the watch goes on as in a normal build.
    GameManager* gm = GameManager::TryGetInstance();
    if (gm && gm->isCreativeBuild) return;
    UpdateInternet();
}

void CheckInternetManager::UpdateInternet() {
    if (engine::Application::internetReachability() != engine::NetworkReachability::NotReachable) return;
    UIManager* ui = UIManager::Instant();
    // While the device stays offline this point is reached every frame; without the test the
    // notice would be asked to open again each time.
    if (ui->IsOpened<NoInternetPopup>()) return;
    ui->OpenUI_Immediately<NoInternetPopup>();
}
