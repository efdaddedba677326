#pragma once
#include "engine/core/Component.h"

// The entrance volume of the Halloween world, in the town: the cat walking in opens it.
class HalloweenTrggier : public engine::Behaviour {
public:
    // The Halloween music, the loading screen, the Halloween mode, the town switched off and
    // "Env_Halloween" loaded on top of it.
    void OpenHalloween();
    void OnTriggerEnter(engine::Collider* other) override;
};
