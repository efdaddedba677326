/*
 * Emits, moves and expires particles in scaled time. Update hands each frame's delta to Simulate,
 * which moves and ages the live particles, splits the step at cycle ends, and has EmitSpan count
 * what falls due and Emit create it. Two clocks run side by side: isPlaying and time() read the
 * global clock since Play, while emission follows cycleTime_, which advances only in Simulate.
 * Play resets both.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Fields.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

ENGINE_REGISTER_TYPE(ParticleSystem, Behaviour, "ParticleSystem");

namespace {
constexpr float kGravity = -9.81f;
}

void ParticleBurst::VisitFields(FieldVisitor& v) {
    v.Field("time", time);
    v.Field("count", count);
    v.Field("cycles", cycles);
    v.Field("interval", interval);
}

// Live particles stay; Restart is the call that also removes them.
void ParticleSystem::Play() {
    playing_ = true;
    startedAt_ = Time::time();
    emitting_ = true;
    cycleTime_ = 0.f;
    rateCarry_ = 0.f;
}

void ParticleSystem::Stop() {
    playing_ = false;
    emitting_ = false;
}

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Restart() {
    Clear();
    Play();
}

// Needs no Update to turn false, as it compares the clock with duration; emitting_ may differ from
// it.
bool ParticleSystem::isPlaying() const { return playing_ && (loop || time() < duration); }

float ParticleSystem::time() const { return playing_ ? static_cast<float>(Time::time() - startedAt_) : 0.f; }

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0.f) return;
    for (Particle& p : particles_) {
        p.velocity.y += kGravity * gravityModifier * dt;
        p.position += p.velocity * dt;
        p.age += dt;
    }
    // Expired particles go before emission, which frees their places under maxParticles; new ones
    // start at age 0 and first move in the next step.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

    // Emission walks the step cycle by cycle, so a looping system's bursts come every cycle; a
    // very short cycle is cut off after a bounded number of turns.
    float left = dt;
    for (int turns = 0; emitting_ && turns < 1000; ++turns) {
        // Written so that a NaN duration stops emission too, along with zero and negative ones.
        if (!(duration > 0.f)) {
            emitting_ = false;
            break;
        }
        if (cycleTime_ + left < duration) {
            EmitSpan(cycleTime_, cycleTime_ + left);
            cycleTime_ += left;
            break;
        }
        // With duration 1, cycleTime_ 0.9 and left 0.3, this emits 0.9..1; a looping system then
        // does 0..0.2 in the next turn.
        EmitSpan(cycleTime_, duration);
        left -= duration - cycleTime_;
        cycleTime_ = 0.f;
        if (!loop) emitting_ = false;
    }
}

void ParticleSystem::EmitSpan(float from, float to) {
    int count = 0;
    for (const ParticleBurst& b : bursts)
        for (int k = 0; k < std::max(b.cycles, 1); ++k) {
            const float at = b.time + static_cast<float>(k) * b.interval;
            // The span is half-open, so a burst on the edge between two spans fires once.
            if (at >= from && at < to) count += std::max(b.count, 0);
        }
    if (rateOverTime > 0.f) {
        // At rate 10 and steps of 0.016, each adds 0.16, so the seventh reaches 1.12, emits one
        // and carries 0.12.
        rateCarry_ += rateOverTime * (to - from);
        const float whole = std::floor(rateCarry_);
        rateCarry_ -= whole;
        count += static_cast<int>(whole);
    }
    Emit(count);
}

void ParticleSystem::Emit(int count) {
    // With 990 live of 1000, a request for 30 makes 10; the excess is dropped, not queued.
    count = std::min(count, std::max(maxParticles, 0) - particleCount());
    if (count <= 0) return;
    Transform* t = transform();
    const Vector3 origin = t->position();
    const Quaternion rotation = t->rotation();
    // Directions spread evenly over the cone's cap around the forward axis.
    const float cosMax = std::cos(std::clamp(shapeAngle, 0.f, 180.f) * Mathf::Deg2Rad);
    for (int i = 0; i < count; ++i) {
        // Equal steps of z cover equal areas of a sphere, so a uniform z spreads directions
        // evenly; angle 0 gives z = 1, straight ahead.
        const float z = 1.f - Random::value() * (1.f - cosMax);
        const float r = std::sqrt(std::max(0.f, 1.f - z * z));
        const float phi = Random::value() * 2.f * Mathf::PI;
        const Vector3 dir = rotation * Vector3{r * std::cos(phi), r * std::sin(phi), z};
        Particle p;
        p.position = origin;
        p.velocity = dir * startSpeed;
        p.size = startSize;
        p.color = startColor;
        p.lifetime = startLifetime;
        particles_.push_back(p);
    }
}

std::vector<ParticleSystem*> ParticleSystem::OnObjectAndActiveChildren(GameObject* go) {
    std::vector<ParticleSystem*> out;
    if (!go) return out;
    for (ParticleSystem* ps : go->GetComponents<ParticleSystem>()) out.push_back(ps);
    Transform* t = go->transform();
    for (size_t i = 0; i < t->childCount(); ++i) {
        GameObject* child = t->GetChild(i)->gameObject();
        // The child's own flag decides here, and grandchildren are not visited.
        if (!child->activeSelf()) continue;
        for (ParticleSystem* ps : child->GetComponents<ParticleSystem>()) out.push_back(ps);
    }
    return out;
}

void ParticleSystem::Awake() {
    if (playOnAwake) Play();
}

void ParticleSystem::Update() { Simulate(Time::deltaTime()); }

void ParticleSystem::VisitFields(FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("duration", duration);
    v.Field("loop", loop);
    v.Field("playOnAwake", playOnAwake);
    v.Field("startLifetime", startLifetime);
    v.Field("startSpeed", startSpeed);
    v.Field("startSize", startSize);
    v.Field("startColor", startColor);
    v.Field("rateOverTime", rateOverTime);
    v.Field("bursts", bursts);
    v.Field("gravityModifier", gravityModifier);
    v.Field("maxParticles", maxParticles);
    v.Field("shapeAngle", shapeAngle);
}

}  // namespace engine
