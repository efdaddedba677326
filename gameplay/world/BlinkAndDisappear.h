#pragma once
#include "engine/async/Routine.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class CanvasGroup;
}

// Blinks a display group blinkCount times, then hides its object disappearDelay later.
class BlinkAndDisappear : public engine::Behaviour {
public:
    float blinkDuration = 0.2f;
    int blinkCount = 3;
    float disappearDelay = 0.5f;
    engine::Ref<engine::CanvasGroup> canvasGroup;

    void OnInit();
    void VisitFields(engine::FieldVisitor& v) override;

private:
    engine::Routine Blink();
};
