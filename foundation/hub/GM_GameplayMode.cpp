/*
 * Changes the gameplay mode and tells the hub's action part about each real change. Setting the
 * current value again returns at once, so handlers run only when the mode differs.
 */
#include "foundation/hub/GM_GameplayMode.h"

#include "engine/core/TypeRegistry.h"
#include "foundation/hub/GM.h"
#include "foundation/hub/GM_Action.h"

ENGINE_REGISTER_TYPE(GM_GameplayMode, engine::Behaviour, "GM_GameplayMode");

void GM_GameplayMode::SeteGameplayMode(EGameplayMode value) {
    if (value == _eGamepalyModeValue) return;
    GM* gm = GM::Instant();
    if (GM_Action* action = gm ? gm->action.Get() : nullptr) {
        if (action->OnGameplayModeChange.HasHandlers()) action->OnGameplayModeChange.Raise(_eGamepalyModeValue, value);
    } else {
        engine::Log::Warning("GM_GameplayMode on '{}': the hub has no action part", gameObject()->name());
    }
    // Reached on the warning path too, so the mode changes even when there is no hub or action
    // part to announce it.
    _eGamepalyModeValue = value;
}
