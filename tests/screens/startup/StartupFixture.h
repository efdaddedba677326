#pragma once
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Find.h"
#include "engine/core/Time.h"
#include "engine/platform/SystemInfo.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/RemoteConfigService.h"
#include "engine/storage/Prefs.h"
#include "screens/ads/AdsManager.h"
#include "sdk/bridge/AdBridge.h"
#include "sdk/loading/LoadingManager.h"
#include "sdk/networks/SimulatedAdDraws.h"
#include "support/EngineFixture.h"

namespace startup {

// The game's splash and loading scenes and its ad content, with a small town of its own that
// holds only the AdsManager. Every simulated load and show succeeds.
class StartupTest : public testing_support::ContentFolderTest {
protected:
    static constexpr const char* kTown = R"({"objects": [
      {"id": "town", "name": "Town"},
      {"id": "ads", "name": "AdsManager", "components": [{"type": "AdsManager"}]}]})";

    void Prepare() override {
        namespace fs = std::filesystem;
        const fs::path game = CAT_CONTENT_DIR;
        fs::copy(game / "resources" / "AD", contentDir() / "resources" / "AD", fs::copy_options::recursive);
        fs::copy(game / "resources" / "UserData.json", contentDir() / "resources" / "UserData.json");
        fs::copy(game / "remote_config.json", contentDir() / "remote_config.json");
        for (const char* scene : {"SplashScene.json", "LoadingScene.json"})
            fs::copy(game / "scenes" / scene, contentDir() / "scenes" / scene);
        nlohmann::json data = nlohmann::json::parse(std::ifstream(game / "resources" / "QUAV_Data.json"));
        auto& remote = data["FirebaseRemoteDatas"];
        for (auto it = remote.begin(); it != remote.end();) {
            bool drop = false;
            for (const auto& key : dropBuiltIn_) drop = drop || (*it)["key"] == key;
            it = drop ? remote.erase(it) : it + 1;
        }
        WriteContent("resources/QUAV_Data.json", data.dump(1));
        WriteContent("scenes/BaseScene.json", kTown);
    }
    void SetUp() override {
        ContentFolderTest::SetUp();
        eng().Module<QUAV::SimulatedAdDraws>().Script(std::vector<int>(4000, 1));
    }

    engine::RemoteConfigService& remote() { return eng().Module<engine::RemoteConfigService>(); }
    // The served table: the game's, with `changes` applied.
    void Serve(const std::vector<std::pair<std::string, std::string>>& changes) {
        engine::RemoteTable table = remote().ServerTable();
        for (const auto& [key, value] : changes) {
            bool found = false;
            for (auto& [k, v] : table)
                if (k == key) v = value, found = true;
            if (!found) table.emplace_back(key, value);
        }
        remote().SetServerTable(table);
    }

    // Starts the game from its splash scene on a device with `memoryMb`; returns once the
    // loading scene has started (its scene start runs on the second frame).
    void Launch(int memoryMb) {
        engine::DeviceInfo::Current().SetSystemMemorySize(memoryMb);
        ASSERT_TRUE(engine::SceneManager::LoadScene("SplashScene"));
        Step(2);
        startedAt_ = engine::Time::timeAsDouble();
    }
    QUAV::LoadingManager* bar() { return QUAV::LoadingManager::TryGetInstance(); }
    QUAV::AdBridge* adBridge() { return QUAV::AdBridge::TryGetInstance(); }
    // Seconds since the loading scene started.
    double Since() const { return engine::Time::timeAsDouble() - startedAt_; }
    // Steps until `pred` holds or `limit` seconds have passed since the loading scene
    // started; whether it held.
    bool StepUntil(const std::function<bool()>& pred, double limit) {
        while (!pred() && Since() < limit) Step();
        return pred();
    }
    int Count(const std::string& line) { return log().Count(line); }
    int ShowCalls(const std::string& format) { return Count("[Pelmar3rdLib]==> AdBridge Call Show Ad " + format + "!"); }
    // The position of the first line equal to `line` in the log, or -1.
    int LineIndex(const std::string& line) {
        const auto& lines = log().Lines();
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].text == line) return static_cast<int>(i);
        return -1;
    }

    std::vector<std::string> dropBuiltIn_;
    double startedAt_ = 0.0;
};

}  // namespace startup
