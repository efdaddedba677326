#pragma once
#include <deque>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"

namespace QUAV {

// The one source of the simulated network's draws (load and show outcomes), seeded from the
// run's seed so a run with the same seed draws the same. Tests may script the next draws.
class SimulatedAdDraws final : public engine::EngineModule {
public:
    explicit SimulatedAdDraws(engine::Engine& engine) : random_(engine.settings().seed) {}
    static SimulatedAdDraws& Current() { return engine::Engine::Current().Module<SimulatedAdDraws>(); }

    // Uniform in [0, maxExclusive); a scripted value first when there is one (kept in range).
    int Draw(int maxExclusive);
    void Seed(uint64_t seed) { random_.Seed(seed); }
    void Script(const std::vector<int>& values) { scripted_.insert(scripted_.end(), values.begin(), values.end()); }
    void ClearScript() { scripted_.clear(); }
    size_t ScriptedLeft() const { return scripted_.size(); }
    int draws() const { return draws_; }

private:
    engine::RandomSource random_;
    std::deque<int> scripted_;
    int draws_ = 0;
};

}  // namespace QUAV
