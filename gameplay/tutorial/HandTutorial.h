#pragma once
#include "engine/async/Routine.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class CanvasGroup;
}

// A hand picture whose group alpha pulses between minAlpha and maxAlpha while it is enabled.
class HandTutorial : public engine::Behaviour {
public:
    engine::Ref<engine::CanvasGroup> canvasGroup;
    float flickerSpeed = 2.f;
    float minAlpha = 0.3f;
    float maxAlpha = 1.f;

    void OnEnable() override;
    void OnDisable() override;
    void VisitFields(engine::FieldVisitor& v) override;

protected:
    void StartPulse();
    void StopPulse();

private:
    engine::Routine Pulse();
    engine::Routine FadeTo(float target);
    engine::RoutineHandle flickerCoroutine;
};

// The same pulse, shown on its first disableAfterCount enables only, counted across launches.
class HandTutorialFlicker : public HandTutorial {
public:
    static constexpr int disableAfterCount = 6;
    static constexpr const char* enableCallCountKey = "HandTutorialEnableCallCount";

    HandTutorialFlicker() { flickerSpeed = 1.f; }
    int enableCallCount = 0;

    void OnEnable() override;
    void OnDisable() override;
};
