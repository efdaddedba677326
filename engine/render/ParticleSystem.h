#pragma once
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {

// A number of particles emitted at once, `time` seconds into each cycle, repeated `cycles`
// times `interval` seconds apart.
struct ParticleBurst {
    float time = 0.f;
    int count = 30;
    int cycles = 1;
    float interval = 0.01f;
    void VisitFields(FieldVisitor& v);
};

// One live particle, in world space.
struct Particle {
    Vector3 position;
    Vector3 velocity;
    float size = 1.f;
    Color color = Color::white();
    float age = 0.f;       // seconds lived
    float lifetime = 1.f;  // seconds it lives
};

// A particle emitter. Timing: play, stop, and whether it is still playing; a non-looping system
// counts as stopped `duration` seconds (scaled) after Play, whether or not its object is active.
// Copies start stopped unless playOnAwake is set. Simulation: while its object is active, every
// frame in scaled time it emits (rateOverTime per second and its bursts, during `duration`, each
// cycle again when looping) from its position along its forward within a cone of `shapeAngle`
// degrees, then moves and ages its particles (gravity x gravityModifier pulls them down); a
// particle is gone at the end of its lifetime. Stop ends emission; live particles run out.
// Headless it is data; the window draws the live particles.
class ParticleSystem : public Behaviour {
public:
    float duration = 1.f;
    bool loop = false;
    bool playOnAwake = false;
    float startLifetime = 5.f;
    float startSpeed = 5.f;
    float startSize = 1.f;
    Color startColor = Color::white();
    float rateOverTime = 10.f;
    std::vector<ParticleBurst> bursts;
    float gravityModifier = 0.f;
    int maxParticles = 1000;
    float shapeAngle = 25.f;

    void Play();
    void Stop();
    // Removes every live particle.
    void Clear();
    // Clear, then Play.
    void Restart();
    bool isPlaying() const;
    bool isEmitting() const { return emitting_; }
    // Scaled seconds since the last Play.
    float time() const;
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    // One step of `dt` seconds: emission, then motion and ageing. Update calls it.
    void Simulate(float dt);

    // The systems on `go` and on its active direct children, in that order.
    static std::vector<ParticleSystem*> OnObjectAndActiveChildren(GameObject* go);

    void Awake() override;
    void Update() override;
    void VisitFields(FieldVisitor& v) override;

private:
    // Emits what falls in [from, to) of the current cycle.
    void EmitSpan(float from, float to);
    void Emit(int count);

    bool playing_ = false;
    double startedAt_ = 0.0;
    bool emitting_ = false;
    float cycleTime_ = 0.f;  // seconds into the current emission cycle
    float rateCarry_ = 0.f;  // fraction of a particle owed by the rate
    std::vector<Particle> particles_;
};

}  // namespace engine
