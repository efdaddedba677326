// Workload: 10,000 running tweens (local moves of 10,000 transforms, OutQuad, looping forever so
// they never end), cost of one frame's tween step; and of starting and killing one tween by id.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"

namespace {

// Each of the 10,000 tweens lasts 1.0 to 1.6 seconds, picked by i % 7, so their loop ends fall at
// seven different times and don't all land on the same frames.
void BM_FrameWith10kTweens(benchmark::State& state) {
    engine::Log::SetPrintLevel(engine::LogLevel::Off);
    engine::Engine eng;
    for (int i = 0; i < 10000; ++i) {
        auto* go = engine::GameObject::Create("t");
        engine::Tweens::LocalMove(go->transform(), {1.f, 2.f, 3.f}, 1.f + (i % 7) * 0.1f)
            .SetLoops(-1, engine::LoopType::Yoyo);
    }
    // One step runs untimed, so work done only on the tweens' first frame stays out of the
    // measured loop.
    eng.Step();
    for (auto _ : state) eng.Step();
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_FrameWith10kTweens)->Unit(benchmark::kMicrosecond);

void BM_FrameWith10kValueTweens(benchmark::State& state) {
    engine::Log::SetPrintLevel(engine::LogLevel::Off);
    engine::Engine eng;
    // The vector gets its full size here and must not grow while the engine steps, because each
    // tween's two lambdas hold a reference to their own element.
    std::vector<float> values(10000, 0.f);
    for (auto& v : values)
        engine::Tweens::To([&v] { return v; }, [&v](float x) { v = x; }, 1.f, 2.f).SetLoops(-1);
    eng.Step();
    for (auto _ : state) eng.Step();
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_FrameWith10kValueTweens)->Unit(benchmark::kMicrosecond);

void BM_EmptyFrame(benchmark::State& state) {
    engine::Log::SetPrintLevel(engine::LogLevel::Off);
    engine::Engine eng;
    // The same number of objects as BM_FrameWith10kTweens but no tweens, which gives a baseline to
    // subtract from that frame's cost.
    for (int i = 0; i < 10000; ++i) engine::GameObject::Create("t");
    eng.Step();
    for (auto _ : state) eng.Step();
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

void BM_StartAndKillById(benchmark::State& state) {
    engine::Log::SetPrintLevel(engine::LogLevel::Off);
    engine::Engine eng;
    auto* go = engine::GameObject::Create("t");
    for (auto _ : state) {
        engine::Tweens::Scale(go->transform(), 2.f, 1.f).SetId("x");
        engine::Tweens::Kill("x");
        // The step is inside the timed loop, so the result is start, kill and one whole frame
        // together.
        eng.Step();
    }
}
BENCHMARK(BM_StartAndKillById)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
