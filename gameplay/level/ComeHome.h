#pragma once
#include "engine/core/Component.h"

// The exit volume of the Halloween world: the cat walking in returns to the town.
class ComeHome : public engine::Behaviour {
public:
    void OnTriggerEnter(engine::Collider* other) override;
};
