// Workload: the long playthrough (tests/gameplay/playthrough/town_to_level_10.json) replayed in
// one engine, as the headless game runs it: from the splash scene on fresh data through nine
// level-ups, the Halloween world and back, to the end of the script at level 10. It gives the wall
// time from the start to the first GamePlay frame in the town, and times each frame of the
// level-10 part (ten wandering cats, ten cars, every hunter of that level), split into physics
// (the simulation's steps), navigation (the crowds' step) and logic (all the rest: updates,
// contacts, routines, tweens, animators, cameras).
// Counters: mean and 99th percentile (ms) of the frame and of each part over the level-10 part,
// the frames it had, the time to the first GamePlay frame (ms), the process's peak resident
// memory (MiB), and the cats, cars and level seen at the end, which show what ran.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "FrameStats.h"
#include "ScriptedRun.h"
#include "engine/core/Engine.h"
#include "engine/core/Find.h"
#include "engine/core/Log.h"
#include "engine/navigation/NavMeshSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "foundation/data/UserData.h"
#include "gameplay/bots/CatBot.h"
#include "gameplay/traffic/TrafficCar.h"

namespace {

using bench_stats::Mean;
using bench_stats::PeakMiB;
using bench_stats::Percentile;

using bench_run::Clock;
using bench_run::kFrame;
using bench_run::Millis;
constexpr int kRunFrames = 472 * 60;  // the script's length

// Times the physics and navigation phases of every frame. The start marks go in before the
// modules add their own hooks, the end marks after them.
struct PhaseClock {
    explicit PhaseClock(engine::Engine& eng) {
        eng.AddPhaseHook(engine::FramePhase::Physics, [this] { physicsFrom = Clock::now(); });
        eng.AddPhaseHook(engine::FramePhase::Navigation, [this] { navFrom = Clock::now(); });
        eng.Module<engine::PhysicsWorld>();
        eng.Module<engine::NavMeshSystem>();
        eng.AddPhaseHook(engine::FramePhase::Physics, [this] { physics += Millis(Clock::now() - physicsFrom); });
        eng.AddPhaseHook(engine::FramePhase::Navigation, [this] { navigation += Millis(Clock::now() - navFrom); });
    }
    Clock::time_point physicsFrom, navFrom;
    double physics = 0.0, navigation = 0.0;
};

void BM_Town(benchmark::State& state) {
    engine::Log::SetPrintLevel(engine::LogLevel::Error);
    std::vector<double> frames, logic, physics, navigation;
    double firstGamePlay = 0.0;
    int runs = 0, level = 0, cats = 0, cars = 0;
    for (auto _ : state) {
        const auto dataDir = std::filesystem::temp_directory_path() / ("bench_town_" + std::to_string(runs));
        std::filesystem::remove_all(dataDir);
        engine::EngineSettings settings;
        settings.dataFolder = dataDir;
        const auto start = Clock::now();
        {
            engine::Engine eng(settings);
            bench_run::SettleDevice(eng);
            PhaseClock phases(eng);
            std::string error;
            if (!bench_run::StartFromSplash(eng, bench_run::PlaythroughScript("town_to_level_10.json"), error)) {
                state.SkipWithError(error.c_str());
                break;
            }
            bool inTown = false;
            for (int i = 0; i < kRunFrames; ++i) {
                const double p0 = phases.physics, n0 = phases.navigation;
                const auto t0 = Clock::now();
                eng.Step(kFrame);
                const double total = Millis(Clock::now() - t0);
                const bool town = bench_run::InTown();
                if (!inTown && bench_run::InTownGamePlay()) {
                    firstGamePlay += Millis(Clock::now() - start);
                    inTown = true;
                }
                UserData* data = UserData::Ins();
                if (!town || !data || data->level < 10) continue;
                frames.push_back(total);
                physics.push_back(phases.physics - p0);
                navigation.push_back(phases.navigation - n0);
                logic.push_back(total - physics.back() - navigation.back());
            }
            if (UserData* data = UserData::Ins()) level = data->level;
            cats = static_cast<int>(engine::FindObjectsOfType<CatBot>(false).size());
            cars = static_cast<int>(engine::FindObjectsOfType<TrafficCar>(false).size());
        }
        std::filesystem::remove_all(dataDir);
        ++runs;
    }
    state.counters["frame_mean_ms"] = Mean(frames);
    state.counters["frame_p99_ms"] = Percentile(frames, 0.99);
    state.counters["logic_mean_ms"] = Mean(logic);
    state.counters["logic_p99_ms"] = Percentile(logic, 0.99);
    state.counters["physics_mean_ms"] = Mean(physics);
    state.counters["physics_p99_ms"] = Percentile(physics, 0.99);
    state.counters["nav_mean_ms"] = Mean(navigation);
    state.counters["nav_p99_ms"] = Percentile(navigation, 0.99);
    state.counters["level10_frames"] = runs ? static_cast<double>(frames.size()) / runs : 0.0;
    state.counters["first_gameplay_ms"] = runs ? firstGamePlay / runs : 0.0;
    state.counters["peak_rss_mib"] = PeakMiB();
    state.counters["level"] = level;
    state.counters["cats"] = cats;
    state.counters["cars"] = cars;
}
BENCHMARK(BM_Town)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
