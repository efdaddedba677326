// Workload: the first playthrough (tests/gameplay/playthrough/first_playthrough.json) in one
// engine as a headless run makes it: from the splash scene on fresh data, 46 s of 1/60 s frames
// through two level-ups, the Halloween world and back. Each frame (logic, physics and UI) is
// timed; counters: the frame's mean and 99th percentile (ms), the wall time from the start to
// the first GamePlay frame in the town (ms), the process's peak resident memory (MiB) and the
// level reached, which shows that the route was run.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "FrameStats.h"
#include "ScriptedRun.h"
#include "engine/core/Log.h"
#include "foundation/data/UserData.h"

namespace {

using bench_stats::Mean;
using bench_stats::PeakMiB;
using bench_stats::Percentile;

using bench_run::Clock;
using bench_run::kFrame;
using bench_run::Millis;
constexpr int kFrames = 46 * 60;

void BM_FirstPlaythrough(benchmark::State& state) {
    engine::Log::SetPrintLevel(engine::LogLevel::Error);
    std::vector<double> frames;
    double firstGamePlay = 0.0;
    int runs = 0;
    int finalLevel = 0;
    for (auto _ : state) {
        const auto dataDir = std::filesystem::temp_directory_path() / ("bench_playthrough_" + std::to_string(runs));
        std::filesystem::remove_all(dataDir);
        engine::EngineSettings settings;
        settings.dataFolder = dataDir;
        const auto start = Clock::now();
        {
            engine::Engine eng(settings);
            bench_run::SettleDevice(eng);
            std::string error;
            if (!bench_run::StartFromSplash(eng, bench_run::PlaythroughScript("first_playthrough.json"), error)) {
                state.SkipWithError(error.c_str());
                break;
            }
            bool inTown = false;
            for (int i = 0; i < kFrames; ++i) {
                const auto t0 = Clock::now();
                eng.Step(kFrame);
                frames.push_back(Millis(Clock::now() - t0));
                if (!inTown && bench_run::InTownGamePlay()) {
                    inTown = true;
                    firstGamePlay += Millis(Clock::now() - start);
                }
            }
            if (UserData* data = UserData::Ins()) finalLevel = data->level;
        }
        std::filesystem::remove_all(dataDir);
        ++runs;
    }
    state.counters["frame_mean_ms"] = Mean(frames);
    state.counters["frame_p99_ms"] = Percentile(frames, 0.99);
    state.counters["first_gameplay_ms"] = runs ? firstGamePlay / runs : 0.0;
    state.counters["peak_rss_mib"] = PeakMiB();
    state.counters["final_level"] = finalLevel;  // 3 when the script ran its route
}
BENCHMARK(BM_FirstPlaythrough)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
