#pragma once
#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace engine {

// Draws the eye to a widget: while on, its scale pulses between its resting scale and
// `maxScale` times it; switched off (or disabled) it rests again.
class AttentionEffect : public Behaviour {
public:
    float maxScale = 1.1f;
    float period = 1.f;  // seconds of unscaled time per pulse

    bool isOn() const { return on_; }
    void SetOn(bool on);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void VisitFields(FieldVisitor& v) override;

private:
    void Rest();
    bool on_ = true;
    bool pulsing_ = false;
    Vector3 rest_ = Vector3::one();
    float t_ = 0.f;
};

}  // namespace engine
