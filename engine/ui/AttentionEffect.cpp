/*
 * Pulses the transform's scale between its resting size and maxScale times that, in unscaled time.
 * Update takes the resting scale when a pulse begins, and Rest puts it back when the effect is
 * switched off or disabled.
 */
#include "engine/ui/AttentionEffect.h"

#include <cmath>

#include "engine/core/Fields.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Mathf.h"

namespace engine {

ENGINE_REGISTER_TYPE(AttentionEffect, Behaviour, "AttentionEffect");

void AttentionEffect::SetOn(bool on) {
    if (on == on_) return;
    on_ = on;
    if (!on_) Rest();
}

void AttentionEffect::Rest() {
    // Without a pulse, rest_ may be unset or old, so the scale is left alone.
    if (pulsing_) transform()->SetLocalScale(rest_);
    pulsing_ = false;
    t_ = 0.f;
}

void AttentionEffect::OnEnable() { t_ = 0.f; }
void AttentionEffect::OnDisable() { Rest(); }

void AttentionEffect::Update() {
    if (!on_) return;
    if (!pulsing_) {
        rest_ = transform()->localScale();
        pulsing_ = true;
        t_ = 0.f;
    }
    t_ += Time::unscaledDeltaTime();
    float phase = period > 0.f ? t_ / period : 0.f;
    // Runs from 0 to 1 and back each period. With period 2 and maxScale 1.2, 0.5 seconds gives k
    // 0.5 and scale 1.1. A period of 0 stays at rest.
    float k = 0.5f * (1.f - std::cos(phase * 2.f * Mathf::PI));
    transform()->SetLocalScale(rest_ * (1.f + (maxScale - 1.f) * k));
}

void AttentionEffect::VisitFields(FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("isOn", on_);
    v.Field("maxScale", maxScale);
    v.Field("period", period);
}

}  // namespace engine
