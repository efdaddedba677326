/*
 * Turns a source's shape, duration and velocity into an impulse stamped with the current game time
 * and hands it to the current engine's ImpulseManager; the shorter calls scale the default
 * velocity first.
 */
#include "engine/camera/ImpulseSource.h"

#include "engine/camera/ImpulseManager.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

ENGINE_REGISTER_TYPE(ImpulseSource, Behaviour, "ImpulseSource");

void ImpulseSource::VisitFields(FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("shape", shape_);
    v.Field("duration", duration_);
    v.Field("strength", strength_);
    v.Field("defaultVelocity", defaultVelocity_);
}

void ImpulseSource::GenerateImpulse() { GenerateImpulseWithVelocity(defaultVelocity_ * strength_); }

// The force stands in for the authored strength: force 2 at strength 3 gives twice the default
// velocity, not six times.
void ImpulseSource::GenerateImpulseWithForce(float force) { GenerateImpulseWithVelocity(defaultVelocity_ * force); }

void ImpulseSource::GenerateImpulseWithVelocity(const Vector3& velocity) {
    ImpulseManager::Impulse i;
    i.sourceId = GetInstanceID();
    i.source = gameObject() ? gameObject()->name() : name();
    i.shape = shape_;
    i.startTime = Time::timeAsDouble();
    i.duration = duration_;
    i.velocity = velocity;
    ImpulseManager::Current().Add(std::move(i));
}

}  // namespace engine
