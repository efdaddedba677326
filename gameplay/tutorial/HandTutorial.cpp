/*
 * Runs an endless alpha fade on a canvas group, held by one routine handle from enable to disable.
 * Pulse alternates two FadeTo calls, each moving from the current alpha to its target. The flicker
 * variant puts a stored count in front of this and switches its object off once the count passes
 * the limit.
 */
#include "gameplay/tutorial/HandTutorial.h"

#include "engine/async/Waits.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Mathf.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/CanvasGroup.h"

ENGINE_REGISTER_TYPE(HandTutorial, engine::Behaviour, "HandTutorial");
ENGINE_REGISTER_TYPE(HandTutorialFlicker, HandTutorial, "HandTutorialFlicker");

void HandTutorial::OnEnable() { StartPulse(); }

void HandTutorial::OnDisable() { StopPulse(); }

void HandTutorial::StartPulse() {
    // Without a group nothing starts: FadeTo would return without waiting a frame, and Pulse would
    // repeat that endlessly.
    if (canvasGroup) flickerCoroutine = StartCoroutine(Pulse());
}

void HandTutorial::StopPulse() {
    if (flickerCoroutine) StopCoroutine(flickerCoroutine);
    flickerCoroutine = {};
}

engine::Routine HandTutorial::Pulse() {
    for (;;) {
        co_await FadeTo(maxAlpha);
        co_await FadeTo(minAlpha);
    }
}

engine::Routine HandTutorial::FadeTo(float target) {
    engine::CanvasGroup* group = canvasGroup.Get();
    if (!group) co_return;
    const float start = group->alpha();
    float p = 0.f;
    while (p < 1.f) {
        group->SetAlpha(start + engine::Mathf::Clamp01(p) * (target - start));
        // A fade lasts about 1 / flickerSpeed seconds: half a second at speed 2, one second at 1.
        p += engine::Time::deltaTime() * flickerSpeed;
        co_await engine::NextFrame();
        if (!(group = canvasGroup.Get())) co_return;
    }
    group->SetAlpha(target);
}

void HandTutorial::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("canvasGroup", canvasGroup);
    v.Field("flickerSpeed", flickerSpeed);
    v.Field("minAlpha", minAlpha);
    v.Field("maxAlpha", maxAlpha);
}

void HandTutorialFlicker::OnEnable() {
    enableCallCount = engine::Prefs::GetInt(enableCallCountKey, 0) + 1;
    engine::Prefs::SetInt(enableCallCountKey, enableCallCount);
    // With a limit of 6, the sixth enable still pulses and the seventh hides the object.
    if (enableCallCount > disableAfterCount) {
        gameObject()->SetActive(false);
        return;
    }
    StartPulse();
}

void HandTutorialFlicker::OnDisable() {
    StopPulse();
    engine::Prefs::SetInt(enableCallCountKey, enableCallCount);
}
