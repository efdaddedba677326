// Workload: readers of outside data at sizes far beyond what ships. A remote-configuration table
// of 100,000 keys read from its file (keys kept in file order, looked up by key), and a
// scripted-input file of 50,000 touch events, one per frame (near the reader's size limit), loaded
// and played to its end.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/ScriptedInput.h"
#include "engine/services/RemoteConfigService.h"

namespace {

namespace fs = std::filesystem;

struct BenchFolder {
    fs::path path;
    BenchFolder() {
        path = fs::temp_directory_path() / ("cat-bench-readers-" + std::to_string(::getpid()) + "-" + std::to_string(std::random_device{}()));
        fs::create_directories(path);
    }
    ~BenchFolder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

void BM_RemoteTable100kKeys(benchmark::State& state) {
    engine::Log::SetPrintLevel(engine::LogLevel::Off);
    BenchFolder dir;
    std::string text = "{";
    for (int i = 0; i < 100000; ++i) text += "\"key" + std::to_string(i) + "\": " + std::to_string(i) + ",";
    text += "\"last\": true}";
    const fs::path file = dir.path / "remote.json";
    std::ofstream(file, std::ios::binary) << text;
    engine::EngineSettings settings;
    settings.dataFolder = dir.path;
    engine::Engine eng(settings);
    auto& svc = eng.Module<engine::RemoteConfigService>();
    for (auto _ : state) {
        std::string error;
        if (!svc.UseServerFile(file, error)) state.SkipWithError(error.c_str());
    }
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_RemoteTable100kKeys)->Unit(benchmark::kMillisecond);

void BM_Scripted50kTouchesOnePerFrame(benchmark::State& state) {
    engine::Log::SetPrintLevel(engine::LogLevel::Off);
    BenchFolder dir;
    std::string text = R"({"events": [)";
    for (int i = 0; i < 50000; ++i) {
        if (i) text += ",";
        text += R"({"frame":)" + std::to_string(i) + R"(,"type":")" + (i % 2 ? "touchMove" : "touchBegin") +
                R"(","finger":)" + std::to_string(i % 5) + R"(,"position":[)" + std::to_string(i % 1000) + ",10]}";
    }
    text += "]}";
    engine::EngineSettings settings;
    settings.dataFolder = dir.path;
    for (auto _ : state) {
        engine::Engine eng(settings);
        auto& script = eng.Module<engine::ScriptedInput>();
        std::string error;
        if (!script.LoadText(text, "bench", error)) state.SkipWithError(error.c_str());
        while (!script.finished()) eng.Step();
    }
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_Scripted50kTouchesOnePerFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
