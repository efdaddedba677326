#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/GameInfo.h"
#include "app/Options.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/content/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/RunSummary.h"
#include "engine/core/Time.h"
#include "engine/input/ScriptedInput.h"
#include "engine/navigation/NavMeshBakeTool.h"
#include "engine/navigation/NavMeshSystem.h"
#include "engine/platform/SystemInfo.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/RemoteConfigService.h"
#include "engine/services/ServiceJournal.h"
#include "engine/services/ServiceScript.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Prefs.h"
#include "engine/window/GameWindow.h"
#include "foundation/hub/GM.h"
#include "foundation/hub/GM_GameplayMode.h"
#include "gameplay/input/InputReader.h"
#include "sdk/QUAV_Data.h"

namespace {

constexpr float kHeadlessFrame = 1.f / 60.f;
constexpr int kHeadlessMemoryMb = 4096;
constexpr int64_t kFixedClockStart = 1767225600;  // 2026-01-01T00:00:00

// With a window, sound goes to the audio device when there is one (the window gives the
// haptics to the pad in use); otherwise sound stays on the silent recorder.
void UseAudioDevice() {
    auto audio = std::make_unique<engine::SdlAudioBackend>();
    if (audio->Open()) engine::AudioSystem::Current().SetBackend(std::move(audio));
}

void PrintSummary(engine::Engine& eng, int64_t frames) {
    std::string line = "summary: frames=" + std::to_string(frames);
    engine::Scene* scene = engine::SceneManager::GetActiveScene();
    line += " scene=" + (scene ? scene->name() : std::string("none"));
    for (auto& [key, value] : engine::RunSummary::Fields()) {
        std::string v;
        engine::Guarded("run summary", [&] { v = value(); });
        line += " " + key + "=" + v;
    }
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

// A scene that fails to load mid-run would leave the run on the previous scene: a headless run
// stops there and fails, naming it.
bool SceneLoadFailed(size_t failuresBefore) {
    const auto& failures = engine::SceneManager::LoadFailures();
    if (failures.size() <= failuresBefore) return false;
    std::fprintf(stderr, "game: %s\n", failures[failuresBefore].c_str());
    return true;
}

int RunHeadless(engine::Engine& eng, const Options& o) {
    int64_t frames = 0;
    const size_t failuresBefore = engine::SceneManager::LoadFailures().size();
    bool failed = false;
    if (o.frames) {
        for (; frames < *o.frames && !eng.quitRequested() && !failed; ++frames) {
            eng.Step(kHeadlessFrame);
            failed = SceneLoadFailed(failuresBefore);
        }
    } else {
        double seconds = o.seconds.value_or(10.0);
        double end = eng.timeState().unscaledTime + seconds - 1e-6;
        while (eng.timeState().unscaledTime < end && !eng.quitRequested() && !failed) {
            eng.Step(kHeadlessFrame);
            ++frames;
            failed = SceneLoadFailed(failuresBefore);
        }
    }
    PrintSummary(eng, frames);
    return failed ? 1 : eng.exitCode();
}

// With --frames or --seconds a window run steps fixed frames, as a headless run does, so a
// script gives the same summary in both; otherwise it runs on the real clock until the window
// closes, paced to the target frame rate (sleeping where the driver does not pace swaps).
int RunWindow(engine::Engine& eng, engine::GameWindow& window, const Options& o) {
    using Clock = std::chrono::steady_clock;
    const bool fixed = o.frames || o.seconds;
    const double end = o.seconds ? *o.seconds - 1e-6 : 0.0;
    int64_t frames = 0;
    if (fixed) window.SetSwapPacing(false);
    auto next = Clock::now();
    while (!eng.quitRequested() && window.PumpEvents()) {
        if (o.frames && frames >= *o.frames) break;
        if (o.seconds && !o.frames && eng.timeState().unscaledTime >= end) break;
        eng.Step();
        if (!window.minimised()) window.RenderAndPresent();
        ++frames;
        if (fixed) continue;
        int rate = engine::Application::targetFrameRate();
        auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / (rate > 0 ? rate : 60)));
        next += period;
        auto now = Clock::now();
        if (next > now) std::this_thread::sleep_until(next);
        else if (now - next > period * 4) next = now;  // far behind: start pacing afresh
    }
    if (!o.screenshot.empty() && !window.SaveScreenshot(o.screenshot)) return 1;
    PrintSummary(eng, frames);
    return eng.exitCode();
}

// The one input reader, enabled before any scene so that it is ready when the cat subscribes;
// the run's summary reports its last move and its fire presses.
void WatchPlayerInput() {
    auto* reader = engine::Resources::Load<GameInputSpace::InputReader>("InputReader");
    if (!reader) return;  // Resources has logged why
    struct Seen {
        engine::Vector2 move;
        int fire = 0;
    };
    auto seen = std::make_shared<Seen>();
    reader->MoveEvent.Add([seen](engine::Vector2 v) { seen->move = v; });
    reader->FireEvent.Add([seen] { ++seen->fire; });
    engine::RunSummary::AddField("move", [seen] { return fmt::format("{:.2f},{:.2f}", seen->move.x, seen->move.y); });
    engine::RunSummary::AddField("fire", [seen] { return std::to_string(seen->fire); });
}

// Serving navigation meshes and enabled agents.
void WatchNavigation() {
    engine::RunSummary::AddField("nav", [] {
        auto* nav = engine::Engine::Current().FindModule<engine::NavMeshSystem>();
        return nav ? fmt::format("{}:{}", nav->servingCount(), nav->agentCount()) : std::string("0:0");
    });
}

// The gameplay mode by its member name, last on the line; "none" without a hub.
void WatchGameplayMode() {
    engine::RunSummary::AddField("mode", [] {
        GM* gm = GM::TryGetInstance();
        GM_GameplayMode* mode = gm ? gm->gameplayMode.Get() : nullptr;
        return mode ? engine::EnumName(mode->eGameplayMode()) : std::string("none");
    });
}

// Every unit of the SDK's configuration goes to one network, in memory only.
void UseAdNetwork(const std::string& name) {
    QUAV::AD_NETWORK network{};
    if (!engine::EnumParse(name, network)) return;  // the options allow only known names
    QUAV::QUAV_Data* data = QUAV::QUAV_Data::Shared();
    for (auto& [format, list] : data->adUnits)
        for (auto& unit : list.AdUnitDatas) unit.network = network;
    engine::Log::Info("Ad units use the network {}", name);
}

// The stand-ins' journal, once the run has ended; a file that cannot be written fails the run.
int WriteServiceJournal(engine::Engine& eng, const Options& o, int code) {
    if (o.serviceJournal.empty()) return code;
    std::string error;
    if (engine::ServiceJournal::WriteFile(eng, o.serviceJournal, error)) return code;
    std::fprintf(stderr, "game: --service-journal: %s\n", error.c_str());
    return code == 0 ? 1 : code;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto opts = ParseOptions(args, error);
    if (!opts) {
        std::fprintf(stderr, "game: %s\n%s", error.c_str(), UsageText());
        return 2;
    }
    if (opts->help) {
        std::printf("%s %s\n%s", GameName(), GameVersion(), UsageText());
        return 0;
    }
    engine::Log::SetPrintLevel(opts->logLevel);

    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    bool headless = opts->headless || !((display && *display) || (wayland && *wayland));

    engine::EngineSettings settings;
    settings.seed = opts->seed;
    settings.dataFolder = opts->dataDir.empty() ? engine::DefaultDataFolder() : opts->dataDir;
    settings.contentFolder = opts->contentDir;
    settings.screenWidth = opts->screenWidth;
    settings.screenHeight = opts->screenHeight;
    if (!headless && !opts->screenGiven) {
        settings.screenWidth = 1280;
        settings.screenHeight = 720;
    }
    // Headless runs, and window runs given --frames or --seconds, step fixed frames on a fixed
    // wall clock; a window run without them is on the real clock.
    const bool fixedSteps = headless || opts->frames || opts->seconds;
    settings.fixedFrameTime = fixedSteps ? kHeadlessFrame : 0.f;
    engine::Engine eng(settings);
    if (fixedSteps) eng.clock().SetUtc(kFixedClockStart);
    if (opts->clockStart) {
        eng.clock().SetUtcOffset(0);
        eng.clock().SetUtc(*opts->clockStart);
    }
    if (opts->offline) eng.input().SetInternetReachability(engine::NetworkReachability::NotReachable);
    if (opts->development) engine::Application::SetDebugBuild(true);
    if (headless && !opts->screenshot.empty()) engine::Log::Warning("--screenshot needs a window; none is taken headless");
    if (opts->bakeNavMesh) return engine::NavMeshBakeTool::Main(opts->check);
    engine::Prefs::Store();  // open (or repair) the saved progress before any scene runs
    // Headless runs never depend on the host's memory.
    if (opts->memoryMb || headless)
        engine::DeviceInfo::Current().SetSystemMemorySize(opts->memoryMb.value_or(kHeadlessMemoryMb));
    engine::DeviceInfo::Current().SetAndroid(opts->android);
    if (!opts->remoteConfigFile.empty()) {
        std::string remoteError;
        if (!eng.Module<engine::RemoteConfigService>().UseServerFile(opts->remoteConfigFile, remoteError)) {
            std::fprintf(stderr, "game: --remote-config: %s\n", remoteError.c_str());
            return 2;
        }
    }
    if (!opts->serviceScript.empty()) {
        std::string scriptError;
        if (!engine::ServiceScript::ApplyFile(eng, opts->serviceScript, scriptError)) {
            std::fprintf(stderr, "game: --service-script: %s\n", scriptError.c_str());
            return 2;
        }
    }
    if (!opts->adNetwork.empty()) UseAdNetwork(opts->adNetwork);
    engine::Log::Info("{} {} starting ({})", GameName(), GameVersion(), headless ? "headless" : "window");
    if (!opts->inputFile.empty()) {
        std::string inputError;
        if (!eng.Module<engine::ScriptedInput>().LoadFile(opts->inputFile, inputError)) {
            std::fprintf(stderr, "game: %s\n", inputError.c_str());
            return 2;
        }
    }
    WatchPlayerInput();
    WatchNavigation();
    WatchGameplayMode();

    if (!engine::SceneManager::LoadScene(opts->startScene)) {
        std::fprintf(stderr, "game: start scene '%s' could not be loaded from %s\n", opts->startScene.c_str(),
                     (eng.contentFolder() / "scenes" / (opts->startScene + ".json")).c_str());
        return 1;
    }
    if (!headless) {
        engine::GameWindow window;
        if (window.Open(eng, settings.screenWidth, settings.screenHeight, GameName())) {
            UseAudioDevice();
            return WriteServiceJournal(eng, *opts, RunWindow(eng, window, *opts));
        }
        engine::Log::Warning("Running headless instead");
        if (!fixedSteps && !opts->clockStart) eng.clock().SetUtc(kFixedClockStart);
        if (!opts->memoryMb) engine::DeviceInfo::Current().SetSystemMemorySize(kHeadlessMemoryMb);
    }
    return WriteServiceJournal(eng, *opts, RunHeadless(eng, *opts));
}
