/*
 * Keeps the clock of a repeating sweep and turns it into a position from 0 to 1. The clock
 * advances just while the flag is on.
 */
#include "engine/ui/ShineEffect.h"

#include <cmath>

#include "engine/core/Fields.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

ENGINE_REGISTER_TYPE(ShineEffect, Behaviour, "ShineEffect");

void ShineEffect::SetShine(bool on) {
    // Restarts on the change from off to on, so repeated calls with true don't disturb a running
    // sweep.
    if (on && !shine_) t_ = 0.f;
    shine_ = on;
}

float ShineEffect::phase() const {
    if (period <= 0.f) return 0.f;
    // With period 0.8, a clock at 1.0 gives 0.2 / 0.8 = 0.25, a quarter into the second sweep.
    return std::fmod(t_, period) / period;
}

void ShineEffect::OnEnable() { t_ = 0.f; }

void ShineEffect::Update() {
    if (shine_) t_ += Time::unscaledDeltaTime();
}

void ShineEffect::VisitFields(FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("shine", shine_);
    v.Field("color", color);
    v.Field("width", width);
    v.Field("period", period);
}

}  // namespace engine
