// Workload: the town (BaseScene with its display) at 1280x720, one frame per iteration: headless
// (the engine step alone) and in a window (step, draw and swap; run it under a virtual X
// server, e.g. xvfb-run -a -s "-screen 0 1280x720x24" build/default/bin/bench_window).
// A third case adds 24 world labels (a level text and a health bar on a world-space canvas each)
// over the street ahead of the cat, 8 lines of 16 points and a looping spray of about 200
// particles.
// Counters: draw calls and scene objects per frame; frames per second on the real clock.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/content/ContentLoader.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/Prefs.h"
#include "engine/window/GameWindow.h"

namespace {

engine::EngineSettings TownSettings(const std::filesystem::path& data) {
    engine::EngineSettings s;
    s.screenWidth = 1280;
    s.screenHeight = 720;
    s.dataFolder = data;
    return s;
}

std::filesystem::path FreshDataFolder(const char* name) {
    auto p = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(p);
    std::filesystem::create_directories(p);
    return p;
}

void LoadTown(engine::Engine& eng) {
    engine::Prefs::Store();
    engine::SceneManager::LoadScene("BaseScene");
    for (int i = 0; i < 120; ++i) eng.Step();  // past the start-up
}

void BM_TownFrameHeadless(benchmark::State& state) {
    engine::Log::SetPrintLevel(engine::LogLevel::Off);
    auto data = FreshDataFolder("cat-bench-headless");
    {
        engine::Engine eng(TownSettings(data));
        LoadTown(eng);
        for (auto _ : state) eng.Step();
        state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    }
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_TownFrameHeadless)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Level texts and health bars over a grid in front of the cat's start, lines and a spray.
void AddSceneExtras(engine::Engine& eng) {
    nlohmann::json objects = nlohmann::json::array();
    for (int i = 0; i < 8; ++i) {
        nlohmann::json points = nlohmann::json::array();
        for (int k = 0; k < 16; ++k) points.push_back({-3.f + 0.4f * float(k), 0.5f + 0.2f * float(i), 6.f + std::sin(float(k)) * 0.5f});
        objects.push_back({{"name", "Line " + std::to_string(i)},
                           {"components", {{{"type", "LineRenderer"}, {"positions", points}, {"startWidth", 0.05},
                                            {"endWidth", 0.2}, {"startColor", "#FF6050"}, {"endColor", "#FFD166"}}}}});
    }
    objects.push_back({{"name", "Spray"}, {"position", {2, 0.5, 4}}, {"rotation", {-60, 0, 0}},
                       {"components", {{{"type", "ParticleSystem"}, {"playOnAwake", true}, {"loop", true},
                                        {"rateOverTime", 200}, {"startLifetime", 1}, {"startSpeed", 3},
                                        {"startSize", 0.15}, {"gravityModifier", 1}, {"shapeAngle", 20}}}}});
    for (int i = 0; i < 24; ++i) {
        float x = -4.5f + float(i % 6) * 1.8f, z = 1.f + float(i / 6) * 3.f;
        objects.push_back({{"name", "Level " + std::to_string(i)}, {"position", {x, 1.9f, z}},
                           {"components", {{{"type", "WorldText"}, {"text", "Level" + std::to_string(i % 5 + 1)},
                                            {"color", "#FFD166"}, {"fontSize", 0.4}}}}});
        objects.push_back(
            {{"name", "Health " + std::to_string(i)}, {"layer", "UI"}, {"position", {x, 1.5f, z}},
             {"components", {{{"type", "RectTransform"}, {"sizeDelta", {1.2, 0.16}}},
                             {{"type", "Canvas"}, {"renderMode", "WorldSpace"}},
                             {{"type", "Image"}, {"color", {0, 0, 0, 0.6}}}}},
             {"children", {{{"name", "Fill"}, {"layer", "UI"},
                            {"components", {{{"type", "RectTransform"}, {"anchorMin", {0, 0}}, {"anchorMax", {1, 1}},
                                             {"sizeDelta", {-0.04, -0.04}}},
                                            {{"type", "Image"}, {"color", "#4CAF50"}, {"imageType", "Filled"},
                                             {"fillMethod", "Horizontal"}, {"fillAmount", 0.7}}}}}}}});
    }
    auto roots = engine::ContentLoader::BuildDocument({{"objects", objects}}, "bench labels",
                                                      eng.sceneManager().templateScene());
    engine::ContentLoader::Activate(roots, engine::SceneManager::GetActiveScene());
}

void TownFrameInWindow(benchmark::State& state, bool extras) {
    engine::Log::SetPrintLevel(engine::LogLevel::Off);
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        state.SkipWithError("no display (run under xvfb-run)");
        return;
    }
    auto data = FreshDataFolder("cat-bench-window");
    {
        engine::Engine eng(TownSettings(data));
        LoadTown(eng);
        if (extras) AddSceneExtras(eng);
        engine::GameWindow window;
        if (!window.Open(eng, 1280, 720, "bench")) {
            state.SkipWithError("no window");
            return;
        }
        for (auto _ : state) {
            window.PumpEvents();
            eng.Step();
            window.RenderAndPresent();
        }
        state.counters["drawCalls"] = window.renderStats().drawCalls;
        state.counters["sceneObjects"] = window.renderStats().sceneObjects;
        state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    }
    std::filesystem::remove_all(data);
}

void BM_TownFrameInWindow(benchmark::State& state) { TownFrameInWindow(state, false); }
BENCHMARK(BM_TownFrameInWindow)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_TownFrameInWindowWithLabelsLinesAndParticles(benchmark::State& state) { TownFrameInWindow(state, true); }
BENCHMARK(BM_TownFrameInWindowWithLabelsLinesAndParticles)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
