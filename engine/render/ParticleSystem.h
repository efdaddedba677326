#pragma once
#include "engine/core/GameObject.h"

namespace engine {

// A particle emitter reduced to its timing: play, stop, and whether it is still playing. A
// non-looping system counts as stopped `duration` seconds (scaled) after Play, whether or not
// its object is active. Copies start stopped unless playOnAwake is set.
class ParticleSystem : public Behaviour {
public:
    float duration = 1.f;
    bool loop = false;
    bool playOnAwake = false;

    void Play();
    void Stop();
    bool isPlaying() const;
    // Scaled seconds since the last Play.
    float time() const;

    void Awake() override;
    void VisitFields(FieldVisitor& v) override;

private:
    bool playing_ = false;
    double startedAt_ = 0.0;
};

}  // namespace engine
