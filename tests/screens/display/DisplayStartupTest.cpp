/*
 * Checks how the town opens its display at startup, in two ways. DisplayStartupRun launches the
 * game binary as its own process and judges it by exit code and log text, with an edited copy of
 * the content where a case needs one. DisplayStartup builds an engine inside the test, so that
 * saved preferences can be put in place before the scene loads and the display can be inspected
 * directly.
 */
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/scene/SceneManager.h"
#include "engine/storage/PrefsStore.h"
#include "engine/ui/UITestDriver.h"
#include "foundation/ui/UIManager.h"
#include "screens/display/GamePlayUI.h"
#include "support/EngineFixture.h"
#include "support/GameRun.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

class DisplayStartupRun : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping in SetUp also keeps the test body from running, so a build without the binary
        // reports skips and not failures.
        if (!fs::exists(testing_support::GameBinary())) GTEST_SKIP() << "no game binary beside the tests";
    }
    // Plays 120 frames without a window, with the data folder set to this test's own temporary
    // one. An empty content path leaves the option out, so the game picks its content itself.
    testing_support::GameRun Run(const fs::path& content = {}) {
        using testing_support::Quote;
        std::string args = "--headless --scene BaseScene --frames 120 --log-level info --data-dir " + Quote(data_.path().string());
        if (!content.empty()) args += " --content " + Quote(content.string());
        return testing_support::RunGame(args);
    }
    testing_support::TempFolder data_;
    testing_support::TempFolder scratch_;
};

// Matched as plain text in the output, so it has to change together with the game's log message.
constexpr const char* kOpenLine = "screen which is open: GamePlayUI(Clone)";

TEST_F(DisplayStartupRun, TheTownOpensTheDisplayAfterEnteringGamePlay) {
    testing_support::GameRun r = Run();
    EXPECT_EQ(r.exitCode, 0) << r.output;
    const size_t state = r.output.find("GameState.GamePlay");
    ASSERT_NE(state, std::string::npos) << r.output;
    // The search starts at the state line, which makes this a check of order: an opening logged
    // only before GamePlay is not found. The count below then rules out a second opening.
    const size_t open = r.output.find(kOpenLine, state);
    EXPECT_NE(open, std::string::npos) << r.output;
    EXPECT_EQ(testing_support::CountOccurrences(r.output, kOpenLine), 1);
    EXPECT_EQ(r.output.find("[warning]"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("[error]"), std::string::npos) << r.output;
}

TEST_F(DisplayStartupRun, TheTestBuildStopsBeforeOpeningTheDisplay) {
    fs::path content = scratch_.path() / "content";
    // Edits go to a copy, since the content folder is shared with the other tests.
    fs::copy(CAT_CONTENT_DIR, content, fs::copy_options::recursive);
    fs::path scene = content / "scenes" / "BaseScene.json";
    nlohmann::json doc = nlohmann::json::parse(std::ifstream(scene));
    int managers = 0;
    for (auto& obj : doc["objects"])
        if (obj.contains("components"))
            for (auto& c : obj["components"])
                if (c.value("type", "") == "GameManager") {
                    c["isTest"] = true;
                    ++managers;
                }
    // Without this check, a scene in which no GameManager was found would run unchanged and the
    // flag would never be tested. The loop looks at top-level objects only, not at their children.
    ASSERT_EQ(managers, 1);
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the game reads it.
    std::ofstream(scene) << doc.dump(2);
    testing_support::GameRun r = Run(content);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.output.find(kOpenLine), std::string::npos) << r.output;
}

TEST_F(DisplayStartupRun, AMissingDisplayTemplateIsLoggedAndThePlayGoesOn) {
    fs::path content = scratch_.path() / "content";
    fs::copy(CAT_CONTENT_DIR, content, fs::copy_options::recursive);
    fs::remove(content / "resources" / "UI" / "GamePlayUI.json");
    testing_support::GameRun r = Run(content);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("the gameplay display could not be opened"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("no template under \"UI/\" is a GamePlayUI"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find(kOpenLine), std::string::npos) << r.output;
    EXPECT_NE(r.Summary().find("state=GamePlay"), std::string::npos) << r.Summary();
}

// The town on its own engine, so that the store can be written before the engine starts.
class DisplayStartup : public ::testing::Test {
protected:
    void SetUp() override { Log::SetPrintLevel(LogLevel::Off); }
    // Kept apart from SetUp so that a test can first write to the data folder.
    void Start() {
        EngineSettings settings;
        settings.dataFolder = data_.path();
        engine_ = std::make_unique<Engine>(settings);
        ASSERT_TRUE(SceneManager::LoadScene("BaseScene"));
        engine_->StepFrames(2);
    }
    // Ends the engine while its data folder and the log capture still exist.
    void TearDown() override { engine_.reset(); }
    GameObject* Tutorial() {
        GamePlayUI* hud = UIManager::TryGetInstance()->GetUI<GamePlayUI>();
        return hud->tutObject.Get();
    }
    testing_support::TempFolder data_;
    LogCapture log_;
    std::unique_ptr<Engine> engine_;
};

TEST_F(DisplayStartup, AFreshPlayerSeesTheControlTutorial) {
    Start();
    ASSERT_NE(Tutorial(), nullptr);
    EXPECT_TRUE(UITestDriver::IsActive(Tutorial()));
}

TEST_F(DisplayStartup, ADismissedControlTutorialStaysHidden) {
    // This store is gone by the end of the statement, before Start opens an engine on the same
    // folder.
    PrefsStore(data_.path()).SetInt("Control TUT", 1);
    Start();
    ASSERT_NE(Tutorial(), nullptr);
    EXPECT_FALSE(UITestDriver::IsActive(Tutorial()));
    // Shows that the tutorial is hidden by itself and not because the whole display is closed.
    EXPECT_TRUE(UIManager::TryGetInstance()->IsOpened<GamePlayUI>());
}

}  // namespace
