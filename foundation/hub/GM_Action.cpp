/*
 * Raises the cat level event for callers, doing nothing when no handler is attached.
 */
#include "foundation/hub/GM_Action.h"

#include "engine/core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(GM_Action, engine::Behaviour, "GM_Action");

void GM_Action::TriggerOnCatLevelChange(int from, int to) {
    if (OnCatLevelChange.HasHandlers()) OnCatLevelChange.Raise(from, to);
}
