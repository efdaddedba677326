#pragma once
#include "engine/core/Component.h"

// The first scene's component: loads the loading scene at once.
class SplashScene : public engine::Behaviour {
public:
    static constexpr const char* kNextScene = "LoadingScene";
    void Start() override;
};
