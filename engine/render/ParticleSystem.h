#pragma once
#include "engine/core/GameObject.h"

namespace engine {

// A particle emitter reduced to its timing: play, stop, and whether it is still playing. A
// non-looping system stops by itself `duration` seconds (scaled) after Play. Copies start
// stopped unless playOnAwake is set.
class ParticleSystem : public Behaviour {
public:
    float duration = 1.f;
    bool loop = false;
    bool playOnAwake = false;

    void Play();
    void Stop();
    bool isPlaying() const { return playing_; }
    // Seconds since the last Play.
    float time() const { return time_; }

    void Awake() override;
    void Update() override;
    void VisitFields(FieldVisitor& v) override;

private:
    bool playing_ = false;
    float time_ = 0.f;
};

}  // namespace engine
