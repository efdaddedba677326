#include "engine/render/ParticleSystem.h"

#include "engine/core/Fields.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

ENGINE_REGISTER_TYPE(ParticleSystem, Behaviour, "ParticleSystem");

void ParticleSystem::Play() {
    playing_ = true;
    time_ = 0.f;
}

void ParticleSystem::Stop() { playing_ = false; }

void ParticleSystem::Awake() {
    if (playOnAwake) Play();
}

void ParticleSystem::Update() {
    if (!playing_) return;
    time_ += Time::deltaTime();
    if (!loop && time_ >= duration) playing_ = false;
}

void ParticleSystem::VisitFields(FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("duration", duration);
    v.Field("loop", loop);
    v.Field("playOnAwake", playOnAwake);
}

}  // namespace engine
