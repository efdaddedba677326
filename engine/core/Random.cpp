/*
 * Turns one generator's output into ranged numbers and into points in or on the unit circle and
 * sphere, drawing from the enclosing square or cube and rejecting misses. The static calls share
 * the current engine's sequence, so an added or removed draw shifts the ones after it.
 */
#include "engine/core/Random.h"

#include <cmath>

#include "engine/core/Engine.h"

namespace engine {

int RandomSource::Range(int min, int maxExclusive) {
    // This return uses up no draw. Past it maxExclusive is above min, so maxExclusive - 1 cannot
    // overflow; Range(0, 3) yields 0, 1 or 2.
    if (maxExclusive <= min) return min;
    std::uniform_int_distribution<int> d(min, maxExclusive - 1);
    return d(gen_);
}

float RandomSource::Range(float min, float max) {
    if (max <= min) return min;
    std::uniform_real_distribution<double> d(0.0, 1.0);
    // The draw stays below 1, but rounding to float can still land on max.
    return static_cast<float>(min + (max - min) * d(gen_));
}

Vector2 RandomSource::insideUnitCircle() {
    for (;;) {
        Vector2 v{Range(-1.f, 1.f), Range(-1.f, 1.f)};
        if (v.x * v.x + v.y * v.y <= 1.f) return v;
    }
}

Vector3 RandomSource::insideUnitSphere() {
    for (;;) {
        Vector3 v{Range(-1.f, 1.f), Range(-1.f, 1.f), Range(-1.f, 1.f)};
        if (v.x * v.x + v.y * v.y + v.z * v.z <= 1.f) return v;
    }
}

Vector3 RandomSource::onUnitSphere() {
    for (;;) {
        Vector3 v = insideUnitSphere();
        float m = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
        // A length near zero would make the division inexact or undefined, so such points are
        // redrawn.
        if (m > 1e-4f) return Vector3{v.x / m, v.y / m, v.z / m};
    }
}

int Random::Range(int min, int maxExclusive) { return Engine::Current().random().Range(min, maxExclusive); }
float Random::Range(float min, float max) { return Engine::Current().random().Range(min, max); }
float Random::value() { return Engine::Current().random().value(); }
Vector2 Random::insideUnitCircle() { return Engine::Current().random().insideUnitCircle(); }
Vector3 Random::insideUnitSphere() { return Engine::Current().random().insideUnitSphere(); }
Vector3 Random::onUnitSphere() { return Engine::Current().random().onUnitSphere(); }
void Random::InitState(uint64_t seed) { Engine::Current().random().Seed(seed); }

}  // namespace engine
