#pragma once
// Shared starts of the tests that run the shipped town: stored progress seeded before the engine
// first reads the store, objects found by name, and the town driven by a scripted input file.
#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Find.h"
#include "engine/input/ScriptedInput.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/RemoteConfigService.h"
#include "engine/storage/PrefsStore.h"
#include "foundation/hub/GM.h"
#include "foundation/hub/GM_Action.h"
#include "gameplay/items/Item.h"
#include "support/EngineFixture.h"

namespace testing_support {

// The store is opened on first use, so what is written here is what the engine reads.
inline void SeedInts(const std::filesystem::path& dataDir,
                     std::initializer_list<std::pair<const char*, int>> values) {
    engine::PrefsStore store(dataDir);
    for (const auto& [key, value] : values) store.SetInt(key, value);
}

// The content's remote table with the pack offers past level 10, the timed gift off and the first
// interstitial past the run, so that no popup of those opens over a test's level-ups.
inline std::filesystem::path QuietRemoteTable() {
    return std::filesystem::path(CAT_TESTS_DIR) / "screens/data/remote-quiet.json";
}
inline void UseQuietRemote(engine::Engine& engine) {
    std::string error;
    ASSERT_TRUE(engine.Module<engine::RemoteConfigService>().UseServerFile(QuietRemoteTable(), error)) << error;
}

// The first loaded object of type T (inactive ones too) with this name, or null.
template <class T>
T* FindNamed(const std::string& name) {
    for (T* object : engine::FindObjectsOfType<T>(true))
        if (object->gameObject()->name() == name) return object;
    return nullptr;
}

// The shipped town driven by a scripted input file, with the names of the items the cat
// destroyed, in order.
class ScriptedTownTest : public EngineTest {
protected:
    void StartTown(const std::filesystem::path& script) {
        std::string error;
        ASSERT_TRUE(eng().Module<engine::ScriptedInput>().LoadFile(script, error)) << error;
        ASSERT_TRUE(engine::SceneManager::LoadScene("BaseScene"));
        Step();
        GM::TryGetInstance()->action->OnPlayerDestroyMapItem.Add(
            [this](Item* item) { destroyed_.push_back(item->gameObject()->name()); });
    }
    std::vector<std::string> destroyed_;
};

}  // namespace testing_support
