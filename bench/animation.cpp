// Workload: 500 animated characters stepped one frame at a time (1/60 s).
//  - Own: each character has a body with three children and plays a looping 0.5 s clip with
//    three transform tracks (five keyed channels) and two events per loop that reach a method
//    by name; every 30 frames a trigger sends all of them through a transition and back.
//  - ShippedCats: 500 copies of the shipped default skin model on the cat's animator (idle with
//    three tracks), every 30 frames an "attack" whose clip calls EventHandle by name.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

namespace bench_animation {

// Receives the walk clip's events. Step takes a string because the events carry a stringParameter,
// "left" or "right"; the text is ignored and just the call is counted.
class Footstep : public engine::Behaviour {
public:
    int steps = 0;
    void Step(std::string) { ++steps; }
};
// The controller JSON gives the method as the text "Step", so the type and the method are
// registered by name; renaming Step means changing the JSON too.
ENGINE_REGISTER_TYPE(Footstep, engine::Behaviour, "Bench.Footstep");
ENGINE_REGISTER_METHOD(Footstep, Step);

}  // namespace bench_animation

namespace {

// The track paths must match the child objects built in BM_500AnimatedCharacters: Body, Body/Head
// and Tail. The hop clip does not loop and returns to walk by exit time. At 0.3 s it lasts 18
// frames, shorter than the 30 frames between two triggers.
const char* kController = R"({
  "parameters": [{"name": "hop"}, {"name": "walk"}],
  "defaultState": "walk",
  "states": [
    {"name": "walk", "clip": {"length": 0.5, "events": [
        {"time": 0.1, "functionName": "Step", "stringParameter": "left"},
        {"time": 0.35, "functionName": "Step", "stringParameter": "right"}],
      "tracks": [
        {"path": "Body", "property": "LocalPosition",
         "y": {"keys": [{"time": 0, "value": 0}, {"time": 0.25, "value": 0.1}, {"time": 0.5, "value": 0}]}},
        {"path": "Body/Head", "property": "LocalRotation",
         "x": {"keys": [{"time": 0, "value": -5}, {"time": 0.5, "value": 5}]},
         "y": {"keys": [{"time": 0, "value": -10}, {"time": 0.25, "value": 10}, {"time": 0.5, "value": -10}]}},
        {"path": "Tail", "property": "LocalRotation",
         "z": {"keys": [{"time": 0, "value": -30}, {"time": 0.25, "value": 30}, {"time": 0.5, "value": -30}]}}]},
     "transitions": [{"destination": "hop", "conditions": [{"parameter": "hop"}]}]},
    {"name": "hop", "clip": {"length": 0.3, "loop": false,
      "tracks": [{"path": "Body", "property": "LocalPosition",
                  "y": {"keys": [{"time": 0, "value": 0}, {"time": 0.15, "value": 0.4}, {"time": 0.3, "value": 0}]}}]},
     "transitions": [{"destination": "walk", "hasExitTime": true}]}
  ]
})";

// Building the characters lies outside the timed loop, so an iteration measures one engine step
// for all 500 together, plus the SetTrigger calls on trigger frames.
void BM_500AnimatedCharacters(benchmark::State& state) {
    engine::Log::SetPrintLevel(engine::LogLevel::Off);
    engine::Engine eng;
    auto* controller = engine::DataAsset::CreateInstance<engine::AnimatorController>();
    engine::ContentLoader::ReadFields(*controller, nlohmann::json::parse(kController), "bench", "");
    // Comes after ReadFields has filled the states and before any animator is given the
    // controller, which all 500 share.
    controller->Resolve();
    std::vector<engine::Animator*> animators;
    for (int i = 0; i < 500; ++i) {
        auto* go = engine::GameObject::Create("Character");
        // Kept inactive while it is put together, so that the children, the Footstep and the
        // controller are in place when the character becomes active.
        go->SetActive(false);
        auto* body = engine::GameObject::Create("Body");
        body->transform()->SetParent(go->transform(), false);
        engine::GameObject::Create("Head")->transform()->SetParent(body->transform(), false);
        engine::GameObject::Create("Tail")->transform()->SetParent(go->transform(), false);
        go->AddComponent<bench_animation::Footstep>();
        auto* a = go->AddComponent<engine::Animator>();
        a->controller = controller;
        go->SetActive(true);
        animators.push_back(a);
    }
    // One untimed step, so that first-frame work does not count in the samples.
    eng.Step();
    int frame = 0;
    for (auto _ : state) {
        // Fires on frames 30, 60, 90 and so on, half a second of game time apart. The reported
        // time is therefore an average over plain frames and the rarer trigger frames.
        if (++frame % 30 == 0)
            for (auto* a : animators) a->SetTrigger("hop");
        eng.Step();
    }
    // An item is one character for one frame: 1,000 iterations count as 500,000 items.
    state.SetItemsProcessed(state.iterations() * 500);
}
BENCHMARK(BM_500AnimatedCharacters)->Unit(benchmark::kMicrosecond);

void BM_500ShippedCats(benchmark::State& state) {
    engine::Log::SetPrintLevel(engine::LogLevel::Off);
    engine::Engine eng;
    auto* model = engine::Resources::Load<engine::GameObject>("Pool/Skin_Default");
    // SkipWithError marks the run as failed but does not leave the function, so the return is
    // needed to keep the null model from being instantiated.
    if (!model) {
        state.SkipWithError("no Pool/Skin_Default in the content");
        return;
    }
    std::vector<engine::Animator*> animators;
    for (int i = 0; i < 500; ++i) {
        auto* copy = engine::GameObject::Instantiate(model);
        // A copy may hold several animators or inactive ones, so the active and enabled ones are
        // collected and the triggers go to those alone.
        for (auto* a : copy->GetComponentsInChildren<engine::Animator>())
            if (a->isActiveAndEnabled()) animators.push_back(a);
    }
    eng.Step();
    int frame = 0;
    for (auto _ : state) {
        if (++frame % 30 == 0)
            for (auto* a : animators) a->SetTrigger("attack");
        eng.Step();
    }
    // Counts the animators found, not the copies: with two active ones in a copy, a frame would
    // count as 1,000 items.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(animators.size()));
}
BENCHMARK(BM_500ShippedCats)->Unit(benchmark::kMicrosecond);

// The baseline for BM_500ShippedCats: the difference between their times per iteration is roughly
// what animation costs. It sends no triggers and reports no item rate, so compare the times.
void BM_500ShippedCatsStill(benchmark::State& state) {
    // The same objects with their animators switched off: the frame's cost without animation.
    engine::Log::SetPrintLevel(engine::LogLevel::Off);
    engine::Engine eng;
    auto* model = engine::Resources::Load<engine::GameObject>("Pool/Skin_Default");
    if (!model) {
        state.SkipWithError("no Pool/Skin_Default in the content");
        return;
    }
    for (int i = 0; i < 500; ++i) {
        auto* copy = engine::GameObject::Instantiate(model);
        // Done before the first step, so these animators are already off when the engine first
        // runs a frame.
        for (auto* a : copy->GetComponentsInChildren<engine::Animator>(true)) a->SetEnabled(false);
    }
    eng.Step();
    for (auto _ : state) eng.Step();
}
BENCHMARK(BM_500ShippedCatsStill)->Unit(benchmark::kMicrosecond);

}  // namespace
// Supplies main, which runs the registered benchmarks; --benchmark_filter picks some of them.
BENCHMARK_MAIN();
