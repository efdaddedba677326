/*
 * Registers a component whose Awake switches its own object off, with no condition.
 */
#include "foundation/world/DeactiveOnPlayMode.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(DeactiveOnPlayMode, engine::Behaviour, "DeactiveOnPlayMode");

void DeactiveOnPlayMode::Awake() { gameObject()->SetActive(false); }
