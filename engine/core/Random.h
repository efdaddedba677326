#pragma once
#include <cstdint>
#include <random>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

// The engine's seeded generator; every run with the same seed draws the same numbers.
class RandomSource {
public:
    explicit RandomSource(uint64_t seed = 1) : gen_(seed) {}
    void Seed(uint64_t seed) { gen_.seed(seed); }
    // [min, max) for integers; max <= min gives min.
    int Range(int min, int maxExclusive);
    // [min, max] for floats.
    float Range(float min, float max);
    float value() { return Range(0.f, 1.f); }
    Vector2 insideUnitCircle();
    Vector3 insideUnitSphere();
    Vector3 onUnitSphere();

private:
    std::mt19937_64 gen_;
};

// The current engine's generator.
class Random {
public:
    static int Range(int min, int maxExclusive);
    static float Range(float min, float max);
    static float value();
    static Vector2 insideUnitCircle();
    static Vector3 insideUnitSphere();
    static Vector3 onUnitSphere();
    static void InitState(uint64_t seed);
};

}  // namespace engine
