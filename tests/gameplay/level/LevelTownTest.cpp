/*
 * Runs the shipped town and checks two things kept in storage: the level with its experience, and
 * the checkpoint file. The in-process tests seed the progress before the scene loads, then drive
 * the managers directly and read back prefs, display and file. The checkpoint test depends on its
 * order, since its later steps start from the file that earlier ones left. The last test launches
 * the game from a command line and judges it by exit code, output and what it leaves in its data
 * folder.
 */
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/events/IntEventChannelSO.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/JsonUtility.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/PrefsStore.h"
#include "engine/ui/UITestDriver.h"
#include "foundation/ui/UIManager.h"
#include "gameplay/level/CheckPointManager.h"
#include "gameplay/level/ExperienceManager.h"
#include "gameplay/level/LevelManager.h"
#include "screens/display/GamePlayUI.h"
#include "sdk/bridge/AdBridge.h"
#include "support/EngineFixture.h"
#include "support/TownFixture.h"
#include "support/GameRun.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

// The town as it ships, on stored progress of level 1 with no experience.
class LevelTownTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Seeded before the scene loads, because the managers take level and experience from
        // storage when they start.
        testing_support::SeedInts(dataDir(), {{"Level", 1}, {"XP", 0}});
        ASSERT_TRUE(SceneManager::LoadScene("BaseScene"));
        Step(3);
        // A level-up opens its popup, which reaches the ad SDK: started first, as the loading
        // scene leaves it, so its start-up lines stay out of the checks.
        QUAV::AdBridge::Instant();
        Step();
        log().Clear();
    }
    fs::path File() const { return dataDir() / "checkpoint.json"; }
    std::string FileText() const {
        // Binary mode keeps line ends as they are on disk, which the exact comparisons of the text
        // rely on.
        std::ifstream in(File(), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
};

TEST_F(LevelTownTest, AGainOf25StoresLevel2AndXp15BeforeTheLevelUpEvent) {
    ExperienceManager* xp = ExperienceManager::TryGetInstance();
    ASSERT_TRUE(xp);
    EXPECT_EQ(xp->currentLevel, 1);
    EXPECT_EQ(xp->nextLevelExperience, 10);
    // Both managers must share one event object, or a level-up raised by one would never reach the
    // other.
    ASSERT_EQ(LevelManager::TryGetInstance()->OnLevelUpEvent.Get(), xp->OnLevelUpEvent.Get());
    std::vector<std::string> seen;
    xp->OnLevelUpEvent->OnEventRaised.Add([&](int level) {
        seen.push_back(std::to_string(level) + " Level=" + std::to_string(Prefs::GetInt("Level")) +
                       " XP=" + std::to_string(Prefs::GetInt("XP")));
    });
    GamePlayUI* display = UIManager::TryGetInstance()->GetUI<GamePlayUI>();
    ASSERT_TRUE(display);
    EXPECT_EQ(UITestDriver::TextOf(display->levelText->gameObject()), "1") << "fed at start";
    EXPECT_FLOAT_EQ(UITestDriver::FillOf(display->experienceFill->gameObject()), 0.f);

    xp->AddExperience(25);
    EXPECT_EQ(seen, std::vector<std::string>{"2 Level=2 XP=15"});
    EXPECT_EQ(xp->nextLevelExperience, 20);
    EXPECT_EQ(UITestDriver::TextOf(display->levelText->gameObject()), "2");
    // The text changes at once, but the bar only gets a target of 15 / 20 = 0.75 and moves there
    // over the following frames.
    EXPECT_FLOAT_EQ(display->fillTarget, 0.75f);
    StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(UITestDriver::FillOf(display->experienceFill->gameObject()), 0.75f) << "the bar moves to 15 of 20";
    EXPECT_EQ(log().CountAtLevel(LogLevel::Warning), 0);
    EXPECT_EQ(log().CountAtLevel(LogLevel::Error), 0);
}

TEST_F(LevelTownTest, AFreshFolderGetsTheFirstRangesCheckpointAndBadFilesAreRewritten) {
    CheckPointManager* cpm = CheckPointManager::TryGetInstance();
    ASSERT_TRUE(cpm);
    Transform* start = GameObject::Find("Spot_Start")->transform();
    // The town's start has stored the first range's checkpoint already; begin again from nothing.
    ASSERT_TRUE(fs::exists(File()));
    // Key and file both go, so the load finds neither and falls back to the range that holds level
    // 1.
    Prefs::DeleteKey(CheckPointManager::Key_Have_a_CheckPoint);
    fs::remove(File());
    cpm->LoadCurrentCheckPoint();
    EXPECT_TRUE(log().Contains("Using checkpoint for level range 1-3"));
    EXPECT_EQ(cpm->GetCurrentCheckPoint(), start);
    const std::string written = FileText();
    EXPECT_EQ(written.find('\n'), std::string::npos) << "compact";
    CheckPointData stored;
    ASSERT_TRUE(JsonUtility::FromJson(written, stored)) << written;
    EXPECT_EQ(stored.position, start->position());
    EXPECT_EQ(stored.rotation, start->rotation());

    log().Clear();
    cpm->LoadCurrentCheckPoint();
    // With the file in place the position now comes from it, on an object named LoadedCheckPoint
    // rather than the scene's own spot.
    EXPECT_TRUE(log().Contains("Checkpoint loaded from: " + File().string()));
    EXPECT_EQ(cpm->GetCurrentCheckPoint()->gameObject()->name(), "LoadedCheckPoint");

    // Three ways a stored pose can be unusable: a quaternion of length 0, one without w, and a
    // coordinate that is not a number. Each must end at the start spot with the file rewritten to
    // the same text as before.
    for (const char* bad : {R"({"position":{"x":1,"y":2,"z":3},"rotation":{"x":0,"y":0,"z":0,"w":0}})",
                            R"({"position":{"x":1,"y":2,"z":3},"rotation":{"x":0,"y":0,"z":0}})",
                            R"({"position":{"x":NaN,"y":2,"z":3},"rotation":{"x":0,"y":0,"z":0,"w":1}})"}) {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the load reads it.
        std::ofstream(File(), std::ios::binary) << bad;
        log().Clear();
        cpm->LoadCurrentCheckPoint();
        EXPECT_TRUE(log().ContainsSubstring("Failed to load checkpoint: ")) << bad;
        EXPECT_EQ(cpm->GetCurrentCheckPoint(), start) << bad;
        EXPECT_EQ(FileText(), written) << bad;
    }
}

TEST(LevelTownRun, AHeadlessRunStartsAtLevel1WithNoErrorAndTheFirstRangesCheckpointStored) {
    testing_support::TempFolder folder;
    const fs::path data = folder.path() / "data";
    testing_support::GameRun r = testing_support::RunGame("--headless --scene BaseScene --frames 120 --data-dir " +
                                                          testing_support::Quote(data.string()));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string s = r.Summary();
    // Nothing was seeded in the data folder, so level 1 and 0 experience are what a first run
    // starts with.
    EXPECT_NE(s.find(" level=1 xp=0"), std::string::npos) << s;
    EXPECT_EQ(r.output.find("[error]"), std::string::npos) << r.output;
    // The town's start places the cat at the first range's checkpoint and stores it.
    EXPECT_NE(r.output.find("Using checkpoint for level range 1-3"), std::string::npos) << r.output;
    EXPECT_TRUE(fs::exists(data / "checkpoint.json"));
    EXPECT_NE(s.find(" cat=0.00,"), std::string::npos) << s;
}

}  // namespace
