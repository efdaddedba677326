#pragma once
#include "engine/core/GameObject.h"
#include "foundation/state/EGameplayMode.h"

// The gameplay mode, set by the level flow.
class GM_GameplayMode : public engine::Behaviour {
public:
    EGameplayMode _eGamepalyModeValue = EGameplayMode::None;

    EGameplayMode eGameplayMode() const { return _eGamepalyModeValue; }
    // A new value first raises OnGameplayModeChange(current, new) on the hub's action part,
    // then is stored: during the event the mode still reads the old value.
    void SeteGameplayMode(EGameplayMode value);
};
