/*
 * Fades a screen's canvas group by moving its alpha linearly between two endpoints, one step per
 * Update, and raises onComplete at the end. A new Play restarts the clock from its own first
 * endpoint, even in the middle of another fade.
 */
#include "engine/ui/ScreenTransition.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

ENGINE_REGISTER_TYPE(ScreenTransition, Behaviour, "ScreenTransition");

CanvasGroup* ScreenTransition::Group() {
    auto* g = GetComponent<CanvasGroup>();
    return g ? g : gameObject()->AddComponent<CanvasGroup>();
}

void ScreenTransition::Awake() { Group(); }

void ScreenTransition::Play(float from, float to) {
    from_ = from;
    to_ = to;
    t_ = 0.f;
    playing_ = true;
    Group()->SetAlpha(from);
    // With no duration the fade ends inside this call: Update gets k = 1, so onComplete is raised
    // before Play returns.
    if (duration <= 0.f) Update();
}

void ScreenTransition::PlayIn() { Play(0.f, 1.f); }
void ScreenTransition::PlayOut() { Play(1.f, 0.f); }

void ScreenTransition::Update() {
    if (!playing_) return;
    t_ += Time::unscaledDeltaTime();
    float k = duration > 0.f ? std::min(1.f, t_ / duration) : 1.f;
    Group()->SetAlpha(from_ + (to_ - from_) * k);
    if (k >= 1.f) {
        // Cleared before the event, so a handler can start the next fade without having it
        // cancelled here.
        playing_ = false;
        onComplete.Raise();
    }
}

void ScreenTransition::VisitFields(FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("duration", duration);
}

}  // namespace engine
