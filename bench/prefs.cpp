// Workload: one store in a fresh temporary folder; SetInt write-through of a value cycling over 64 keys (one committed WAL transaction with synchronous=FULL per call), GetInt of one of 64 cached keys, and SetInt on an in-memory store for comparison.
// Frame workload: an engine frame in which a coin counter sets its value 100 times (one commit at the frame's end), against the same 100 sets written through one by one.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/PrefsStore.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct BenchFolder {
    fs::path path;
    BenchFolder() {
        path = fs::temp_directory_path() / ("cat-bench-prefs-" + std::to_string(::getpid()) + "-" + std::to_string(std::random_device{}()));
        fs::create_directories(path);
    }
    ~BenchFolder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

std::vector<std::string> Keys() {
    std::vector<std::string> keys;
    for (int i = 0; i < 64; ++i) keys.push_back("Skin_" + std::to_string(i));
    return keys;
}

void BM_SetIntWriteThrough(benchmark::State& state) {
    BenchFolder dir;
    engine::PrefsStore store(dir.path);
    const auto keys = Keys();
    int i = 0;
    for (auto _ : state) {
        store.SetInt(keys[static_cast<size_t>(i) % keys.size()], i);
        ++i;
    }
    if (store.IsInMemory()) state.SkipWithError("store fell back to memory");
}
BENCHMARK(BM_SetIntWriteThrough);

void BM_GetIntCached(benchmark::State& state) {
    BenchFolder dir;
    engine::PrefsStore store(dir.path);
    const auto keys = Keys();
    for (size_t k = 0; k < keys.size(); ++k) store.SetInt(keys[k], static_cast<int>(k));
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.GetInt(keys[i % keys.size()]));
        ++i;
    }
}
BENCHMARK(BM_GetIntCached);

void BM_SetIntInMemory(benchmark::State& state) {
    engine::PrefsStore store;
    const auto keys = Keys();
    int i = 0;
    for (auto _ : state) {
        store.SetInt(keys[static_cast<size_t>(i) % keys.size()], i);
        ++i;
    }
}
BENCHMARK(BM_SetIntInMemory);

void BM_FrameWith100Sets(benchmark::State& state) {
    engine::Log::SetPrintLevel(engine::LogLevel::Off);
    BenchFolder dir;
    engine::EngineSettings settings;
    settings.dataFolder = dir.path;
    engine::Engine eng(settings);
    int coins = 0;
    eng.AddPhaseHook(engine::FramePhase::AfterUpdate, [&coins] {
        for (int i = 0; i < 100; ++i) engine::Prefs::SetInt("Coins", ++coins);
    });
    eng.Step();
    for (auto _ : state) eng.Step();
    if (engine::Prefs::Store().IsInMemory()) state.SkipWithError("store fell back to memory");
    state.counters["sets_per_frame"] = 100;
}
BENCHMARK(BM_FrameWith100Sets)->Unit(benchmark::kMillisecond);

void BM_100SetsWrittenThrough(benchmark::State& state) {
    BenchFolder dir;
    engine::PrefsStore store(dir.path);
    int coins = 0;
    for (auto _ : state)
        for (int i = 0; i < 100; ++i) store.SetInt("Coins", ++coins);
    if (store.IsInMemory()) state.SkipWithError("store fell back to memory");
}
BENCHMARK(BM_100SetsWrittenThrough)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
