#pragma once
#include <cstdint>
#include <random>
#include <string>

#include "engine/core/Engine.h"

namespace engine {

// Version-4 UUID texts (lower-case, 8-4-4-4-12). A generator of its own beside RandomSource, so
// drawing ids never moves the other seeded draws; seeded from the engine's seed so runs repeat.
class UuidSource final : public EngineModule {
public:
    explicit UuidSource(Engine& engine) : UuidSource(engine.settings().seed) {}
    explicit UuidSource(uint64_t seed) { Seed(seed); }
    void Seed(uint64_t seed);
    std::string NewUuid();

    // A new id from the current engine's source.
    static std::string Next() { return Engine::Current().Module<UuidSource>().NewUuid(); }

private:
    std::mt19937_64 gen_;
};

}  // namespace engine
