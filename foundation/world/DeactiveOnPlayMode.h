#pragma once
#include "engine/core/Component.h"

// Hides its object as soon as it is created at run time (objects that exist for authoring only).
class DeactiveOnPlayMode : public engine::Behaviour {
public:
    void Awake() override;
};
