#include "engine/render/ParticleSystem.h"

#include "engine/core/Fields.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

ENGINE_REGISTER_TYPE(ParticleSystem, Behaviour, "ParticleSystem");

void ParticleSystem::Play() {
    playing_ = true;
    startedAt_ = Time::time();
}

void ParticleSystem::Stop() { playing_ = false; }

bool ParticleSystem::isPlaying() const { return playing_ && (loop || time() < duration); }

float ParticleSystem::time() const { return playing_ ? static_cast<float>(Time::time() - startedAt_) : 0.f; }

void ParticleSystem::Awake() {
    if (playOnAwake) Play();
}

void ParticleSystem::VisitFields(FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("duration", duration);
    v.Field("loop", loop);
    v.Field("playOnAwake", playOnAwake);
}

}  // namespace engine
