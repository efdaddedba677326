#pragma once
// What the benchmarks that replay a scripted playthrough share: the device they settle, the
// start from the splash scene with the script loaded, and the town's first GamePlay frame.
#include <chrono>
#include <filesystem>
#include <string>

#include "engine/core/Engine.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/SystemInfo.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/Prefs.h"
#include "foundation/state/GameManager.h"

namespace bench_run {

using Clock = std::chrono::steady_clock;
constexpr float kFrame = 1.f / 60.f;

inline double Millis(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// A script of tests/gameplay/playthrough/; the content folder sits at the top of the source
// tree, beside tests/.
inline std::filesystem::path PlaythroughScript(const std::string& file) {
    return std::filesystem::path(CAT_CONTENT_DIR).parent_path() / "tests/gameplay/playthrough" / file;
}

// The headless game's device: its wall clock, its stored progress and 4096 MB of memory.
inline void SettleDevice(engine::Engine& eng) {
    eng.clock().SetUtc(1767225600);
    engine::Prefs::Store();
    engine::DeviceInfo::Current().SetSystemMemorySize(4096);
}

// Loads the script and the splash scene; false, with the reason, when the script cannot be read.
inline bool StartFromSplash(engine::Engine& eng, const std::filesystem::path& script, std::string& error) {
    if (!eng.Module<engine::ScriptedInput>().LoadFile(script, error)) return false;
    engine::SceneManager::LoadScene("SplashScene");
    return true;
}

inline bool InTown() {
    engine::Scene* active = engine::SceneManager::GetActiveScene();
    return active && active->name() == "BaseScene";
}

inline bool InTownGamePlay() {
    GameManager* gm = GameManager::TryGetInstance();
    return InTown() && gm && gm->IsState(GameState::GamePlay);
}

}  // namespace bench_run
