// Workloads: the game's action map (gameplay moves, looks and buttons over keyboard, mouse and
// gamepad) enabled, one frame of input evaluation with w and a gamepad stick held: without a
// device list or binding mask, and with both set (every binding checked against them each
// frame). The empty frame without the map gives the floor.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/InputActionAsset.h"
#include "gameplay/input/GameInput.h"

namespace {

void Hold(engine::Engine& eng) {
    eng.input().SetKey(engine::KeyCode::W, true);
    eng.input().SetLeftStick({0.3f, 0.8f});
}

void BM_FrameWithoutActionMap(benchmark::State& state) {
    engine::Log::SetPrintLevel(engine::LogLevel::Off);
    engine::Engine eng;
    Hold(eng);
    eng.Step();
    for (auto _ : state) eng.Step();
}
BENCHMARK(BM_FrameWithoutActionMap)->Unit(benchmark::kMicrosecond);

void FrameWithGameMap(benchmark::State& state, bool filtered) {
    engine::Log::SetPrintLevel(engine::LogLevel::Off);
    engine::Engine eng;
    auto asset = engine::InputActionAsset::FromJson(GameInputSpace::GameInput::kDescription, "GameInput");
    if (filtered) {
        asset->SetDevices(std::vector<std::string>{"Keyboard", "Mouse", "Gamepad"});
        engine::InputBinding mask;
        mask.groups = "";
        mask.path = "";
        asset->SetBindingMask(mask);
    }
    asset->Enable();
    Hold(eng);
    eng.Step();
    for (auto _ : state) eng.Step();
}

void BM_FrameWithGameActionMap(benchmark::State& state) { FrameWithGameMap(state, false); }
BENCHMARK(BM_FrameWithGameActionMap)->Unit(benchmark::kMicrosecond);

void BM_FrameWithGameActionMapFiltered(benchmark::State& state) { FrameWithGameMap(state, true); }
BENCHMARK(BM_FrameWithGameActionMapFiltered)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
