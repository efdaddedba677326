#pragma once
#include "engine/core/Component.h"

// A volume that sends any hunter entering it to Idle, whatever it was doing.
class BotIdleTrigger : public engine::Behaviour {
public:
    void OnTriggerEnter(engine::Collider* other) override;
};
