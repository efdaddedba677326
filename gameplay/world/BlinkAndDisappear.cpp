/*
 * Runs a timed coroutine that switches a canvas group's alpha between 0 and 1, then deactivates
 * the object.
 */
#include "gameplay/world/BlinkAndDisappear.h"

#include "engine/async/Waits.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/CanvasGroup.h"

ENGINE_REGISTER_TYPE(BlinkAndDisappear, engine::Behaviour, "BlinkAndDisappear");
ENGINE_REGISTER_METHOD(BlinkAndDisappear, OnInit);

void BlinkAndDisappear::OnInit() {
    gameObject()->SetActive(true);
    StartCoroutine(Blink());
}

// The defaults take 3 * (0.2 + 0.2) + 0.5 = 1.7 seconds. The group is fetched again after each
// wait because it may be gone by then; the timing goes on without it.
engine::Routine BlinkAndDisappear::Blink() {
    for (int i = 0; i < blinkCount; ++i) {
        if (auto* g = canvasGroup.Get()) g->SetAlpha(0.f);
        co_await engine::WaitForSeconds(blinkDuration);
        if (auto* g = canvasGroup.Get()) g->SetAlpha(1.f);
        co_await engine::WaitForSeconds(blinkDuration);
    }
    co_await engine::WaitForSeconds(disappearDelay);
    gameObject()->SetActive(false);
}

void BlinkAndDisappear::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("blinkDuration", blinkDuration);
    v.Field("blinkCount", blinkCount);
    v.Field("disappearDelay", disappearDelay);
    v.Field("canvasGroup", canvasGroup);
}
