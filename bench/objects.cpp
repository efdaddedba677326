// Workload: a scene of 10,000 objects with one behaviour each (a float add per update);
// cost of one frame, and of instantiating and destroying one object with two children.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Log.h"

namespace {

class Spinner : public engine::Behaviour {
public:
    float angle = 0.f;
    void Update() override { angle += 1.f; }
};
ENGINE_REGISTER_TYPE(Spinner, engine::Behaviour, "Bench.Spinner");

void BM_FrameWith10kBehaviours(benchmark::State& state) {
    engine::Log::SetPrintLevel(engine::LogLevel::Off);
    engine::Engine eng;
    for (int i = 0; i < 10000; ++i) engine::GameObject::Create("o")->AddComponent<Spinner>();
    eng.Step();
    for (auto _ : state) eng.Step();
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_FrameWith10kBehaviours)->Unit(benchmark::kMicrosecond);

void BM_InstantiateAndDestroy(benchmark::State& state) {
    engine::Log::SetPrintLevel(engine::LogLevel::Off);
    engine::Engine eng;
    auto* tmpl = engine::GameObject::Create("t");
    tmpl->AddComponent<Spinner>();
    for (int i = 0; i < 2; ++i) engine::GameObject::Create("c")->transform()->SetParent(tmpl->transform());
    tmpl->SetActive(false);
    for (auto _ : state) {
        auto* go = engine::GameObject::Instantiate(tmpl);
        engine::Object::DestroyImmediate(go);
    }
}
BENCHMARK(BM_InstantiateAndDestroy)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
