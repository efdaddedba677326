#pragma once
#include "engine/camera/ImpulseShape.h"
#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace engine {

// Makes the listening cameras shake: each impulse moves them along its velocity by the
// authored shape over the authored duration, scaled by the strength.
class ImpulseSource : public Behaviour {
public:
    void VisitFields(FieldVisitor& v) override;

    ImpulseShape shape() const { return shape_; }
    float duration() const { return duration_; }
    float strength() const { return strength_; }
    const Vector3& defaultVelocity() const { return defaultVelocity_; }
    void SetShape(ImpulseShape s) { shape_ = s; }
    void SetDuration(float d) { duration_ = d; }
    void SetStrength(float s) { strength_ = s; }

    // Along the default velocity at the authored strength.
    void GenerateImpulse();
    void GenerateImpulseWithForce(float force);
    void GenerateImpulseWithVelocity(const Vector3& velocity);

private:
    ImpulseShape shape_ = ImpulseShape::Bump;
    float duration_ = 0.2f;
    float strength_ = 1.f;
    Vector3 defaultVelocity_{0.f, -1.f, 0.f};
};

}  // namespace engine
