#pragma once
#include "engine/ui/Button.h"

// The display's respawn button: the cat is put back at its current checkpoint.
class UIElement_RespawnButton : public engine::Behaviour {
public:
    engine::Ref<engine::Button> _btn;

    void Awake() override;
    void OnClickRespawnButton();
};
