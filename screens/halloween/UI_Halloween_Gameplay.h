#pragma once
#include "engine/core/Component.h"
#include "foundation/state/EGameplayMode.h"

// The Halloween world's display, a popup of the GM_UI queue, opened after the witch's intro
// (or at once when the intro was shown before). It closes itself when the game leaves the
// Halloween mode, so the queue is free for the next visit's loading bar. It listens from its
// first start until it is destroyed.
class UI_Halloween_Gameplay : public engine::Behaviour {
public:
    int _iPointCurrent = 0;  // items destroyed in this visit

    void OnGameplayModeChange(EGameplayMode from, EGameplayMode to);

    void Start() override;
    void OnDestroy() override;
};
