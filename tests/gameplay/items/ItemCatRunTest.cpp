/*
 * Runs the town scene with key input read from a JSON script and checks what the cat's attacks do
 * to real items. Two tests play inside the test process: Play seeds the save data, starts the town
 * and steps a fixed stretch of game time, after which the log, the recorded sounds and destroyed_
 * are examined. The last test goes through the command line instead, so it judges the run by its
 * exit code, its output and the experience left in the data folder.
 */
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Find.h"
#include "engine/input/ScriptedInput.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/PrefsStore.h"
#include "engine/ui/UITestDriver.h"
#include "foundation/hub/GM.h"
#include "foundation/hub/GM_Action.h"
#include "foundation/ui/UIManager.h"
#include "gameplay/items/ElementStatsUI.h"
#include "gameplay/items/Item.h"
#include "screens/display/GamePlayUI.h"
#include "support/EngineFixture.h"
#include "support/GameRun.h"
#include "support/TownFixture.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

fs::path Script(const std::string& name) { return fs::path(CAT_TESTS_DIR) / "gameplay/items" / name; }

// The cat in the shipped town, driven by a scripted input file, from level 1 with no experience.
class ItemCatRunTest : public testing_support::ScriptedTownTest {
protected:
    // The save data is seeded before StartTown, so the town comes up with level 1 and no
    // experience. StepSeconds then runs the whole stretch at once, and the checks see only the
    // state at its end.
    void Play(const std::string& script, float seconds) {
        testing_support::SeedInts(dataDir(), {{"Level", 1}, {"XP", 0}});
        StartTown(Script(script));
        StepSeconds(seconds);
    }
};

TEST_F(ItemCatRunTest, TheCatBreaksTheFirstCrateAndItsRelatedItemWithBothSounds) {
    Play("break_crate.json", 15.f);
    // Crate_2 comes first because a related item dies inside the death of the item that was hit,
    // before that item is reported itself.
    EXPECT_EQ(destroyed_, (std::vector<std::string>{"Crate_2", "Crate_1"}));
    std::set<std::string> sounds;
    for (auto& e : AudioSystem::Current().recorder()->Starts()) sounds.insert(e.clip);
    // Clips of one family differ by a number at the end, such as SFX_WoodBreak1 and
    // SFX_WoodBreak2, so only the beginning is compared.
    auto has = [&](const std::string& prefix) {
        for (auto& s : sounds)
            if (s.rfind(prefix, 0) == 0) return true;
        return false;
    };
    EXPECT_TRUE(has("SFX_WoodBreak")) << "the crate's";
    EXPECT_TRUE(has("SFX_ObjectsBreak")) << "its related item's";
    // Both hits land on one crate; the other dies through the relation, which logs no hit of its
    // own.
    EXPECT_EQ(log().Count("Item -> OnHit"), 2);
}

TEST_F(ItemCatRunTest, AttackingTheLevelFiveStatueAtLevelOneShowsTheLevelItNeeds) {
    Play("hit_statue.json", 3.2f);  // the first attack lands at about 2.5 s
    Item* statue = testing_support::FindNamed<Item>("Statue");
    ASSERT_TRUE(statue);
    EXPECT_GE(log().Count("Item -> OnHit"), 1);
    // The hit was logged, yet health is still full: below the item's level a hit deals no damage.
    EXPECT_FLOAT_EQ(statue->currentHealth(), statue->Health);
    EXPECT_FALSE(statue->IsDead());
    ASSERT_TRUE(statue->_elementStatsUI);
    EXPECT_EQ(UITestDriver::TextOf(statue->_elementStatsUI->_objGroupLevel.Get()), "Level5");
    EXPECT_TRUE(UITestDriver::IsActive(statue->_elementStatsUI->_objGroupLevel.Get()));
    GamePlayUI* display = UIManager::TryGetInstance()->GetUI<GamePlayUI>();
    ASSERT_TRUE(display);
    EXPECT_EQ(UITestDriver::TextOf(display->levelRequireText->gameObject()), "LEVEL 5");
    EXPECT_TRUE(UITestDriver::IsActive(display->levelRequireText->gameObject()));
    EXPECT_TRUE(destroyed_.empty());
}

TEST(ItemCatRun, AHeadlessRunBreaksTheCrateAndStoresItsExperience) {
    testing_support::TempFolder folder;
    const fs::path data = folder.path() / "data";
    testing_support::GameRun r = testing_support::RunGame(
        "--headless --scene BaseScene --seconds 15 --data-dir " + testing_support::Quote(data.string()) + " --input " +
        testing_support::Quote(Script("break_crate.json").string()));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(testing_support::CountOccurrences(r.output, "Item -> OnHit"), 2) << r.output;
    const int expected = 4 + 4;  // Crate_1 and Crate_2: level 1, Type_1 of the item table
    // Neither the start value nor GetInt's fallback can equal the expected 8, so a missing entry
    // fails the check.
    int stored = -1;
    {
        PrefsStore store(data);
        stored = store.GetInt("XP", -1);
    }
    EXPECT_EQ(stored, expected);
    // The space before xp keeps the search from matching a longer key that merely ends in those
    // letters.
    EXPECT_NE(r.Summary().find(" xp=" + std::to_string(expected)), std::string::npos) << r.Summary();
    EXPECT_EQ(r.output.find("[error]"), std::string::npos) << r.output;
}

}  // namespace
