/*
 * Tracks the playing state, elapsed time and play count of a particle burst; it draws nothing
 * itself.
 */
#include "engine/ui/UIParticle.h"

#include "engine/core/Fields.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

ENGINE_REGISTER_TYPE(UIParticle, Behaviour, "UIParticle");

void UIParticle::Play() {
    playing_ = true;
    time_ = 0.f;
    // Restarting a running burst counts too, a change that isPlaying() alone wouldn't show.
    ++plays_;
}

void UIParticle::Stop() {
    playing_ = false;
    time_ = 0.f;
}

void UIParticle::Awake() {
    if (playOnAwake) Play();
}

void UIParticle::Update() {
    if (!playing_) return;
    time_ += unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
    // Stop also resets the time, so a finished burst reads 0. A looped one keeps counting beyond
    // its duration.
    if (!loop && time_ >= duration) Stop();
}

void UIParticle::VisitFields(FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("duration", duration);
    v.Field("loop", loop);
    v.Field("playOnAwake", playOnAwake);
    v.Field("unscaledTime", unscaledTime);
    v.Field("texture", texture);
}

}  // namespace engine
