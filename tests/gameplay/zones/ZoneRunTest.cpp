/*
 * Runs the game as a separate headless process on a temporary data folder, then judges it by its
 * exit code, its output, its summary and the values it stored. What one run saves is what the next
 * one starts from, so runs on the same folder form a sequence, while a fresh folder with the same
 * seed repeats the start. Run lengths matter: a short run ends inside a cut scene and a longer one
 * with the same input script ends after it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/storage/PrefsStore.h"
#include "support/EngineFixture.h"
#include "support/GameRun.h"
#include "support/TownFixture.h"

namespace fs = std::filesystem;

namespace {

// Builds the command line and runs the game to its end. A script name is looked up beside these
// tests, and an empty one leaves the input option out. A bad exit code is a non-fatal failure, so
// the caller still gets the output to check.
testing_support::GameRun PlayTown(const fs::path& data, const std::string& length, const std::string& script = "") {
    std::string args = "--headless --scene BaseScene " + length + " --data-dir " + testing_support::Quote(data.string());
    if (!script.empty())
        args += " --input " + testing_support::Quote((fs::path(CAT_TESTS_DIR) / "gameplay/zones" / script).string());
    testing_support::GameRun r = testing_support::RunGame(args);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    return r;
}

// Matches a whole field by the spaces around it, so "level=2" does not match "level=20". The added
// space lets the last field match; a field also needs a space before it.
bool Has(const std::string& summary, const std::string& field) {
    return (summary + " ").find(" " + field + " ") != std::string::npos;
}

// Opens the store anew from the folder, so call it after the run has ended. A missing key reads as
// 0, the same as a stored 0.
int Stored(const fs::path& data, const std::string& key) {
    engine::PrefsStore store(data);
    return store.GetInt(key, 0);
}

// Level 1 one experience short of level 2: the crate's kill and the claim bring the guard dog's
// introduction; skipped, the dog stays for the later runs, and walking south meets it.
TEST(ZoneRun, TheGuardDogIsIntroducedAtLevelTwoAndThenWaitsAtEveryStart) {
    testing_support::TempFolder folder;
    const fs::path data = folder.path() / "data";
    testing_support::SeedInts(data, {{"Level", 1}, {"XP", 9}});
    const std::string during = PlayTown(data, "--seconds 17", "guard_dog_intro.json").Summary();
    EXPECT_TRUE(Has(during, "state=CutScene")) << during;
    EXPECT_TRUE(Has(during, "cutscene=CutSceneGuardDogAppear(Clone)")) << during;
    EXPECT_TRUE(Has(during, "display=off")) << during;

    // A second folder with the same seed, because the first run has already changed its own store.
    testing_support::TempFolder again;
    const fs::path data2 = again.path() / "data";
    testing_support::SeedInts(data2, {{"Level", 1}, {"XP", 9}});
    const testing_support::GameRun skipped = PlayTown(data2, "--seconds 20", "guard_dog_intro.json");
    EXPECT_NE(skipped.output.find("LogEvent Skip_Cut_Scene_Dog <=="), std::string::npos) << skipped.output;
    const std::string s = skipped.Summary();
    EXPECT_TRUE(Has(s, "state=GamePlay")) << s;
    EXPECT_TRUE(Has(s, "level=2")) << s;
    EXPECT_TRUE(Has(s, "bots=1:0")) << s;
    // The level-3 zone and the later ones (the fourth from level 7, the house from 8) are empty.
    EXPECT_TRUE(Has(s, "zones=3:1:0")) << "the level-2 zone full, the level-3 one empty: " << s;
    EXPECT_TRUE(Has(s, "display=on")) << s;
    EXPECT_EQ(Stored(data2, "Bot_GuardDog"), 1);

    // Same folder as the skipped run, so the stored introduction must keep the scene out. The
    // whole output is searched, as the summary alone could miss a scene that had already ended.
    const testing_support::GameRun next = PlayTown(data2, "--seconds 2");
    EXPECT_EQ(next.output.find("CutSceneGuardDogAppear"), std::string::npos) << "no introduction again";
    EXPECT_TRUE(Has(next.Summary(), "bots=1:0")) << next.output;
    EXPECT_TRUE(Has(next.Summary(), "state=GamePlay")) << next.output;

    const std::string caught = PlayTown(data2, "--seconds 14", "cat_meets_the_guard_dog.json").Summary();
    EXPECT_TRUE(Has(caught, "caught=1")) << caught;
    EXPECT_TRUE(Has(caught, "state=GamePlay")) << caught;
    // The two searches pin the first and last coordinates of the checkpoint and leave the one
    // between them open.
    EXPECT_NE(caught.find(" cat=0.00,"), std::string::npos) << "back at its checkpoint: " << caught;
    EXPECT_NE(caught.find(",-2.00 "), std::string::npos) << "back at its checkpoint: " << caught;
}

TEST(ZoneRun, WalkingIntoTheTriggerAtLevelTwoPlaysTheClownsSceneOnceThenTheClownStays) {
    testing_support::TempFolder folder;
    const fs::path data = folder.path() / "data";
    testing_support::SeedInts(data, {{"Level", 2}, {"XP", 0}});
    const std::string during = PlayTown(data, "--seconds 5", "cat_into_the_clown_trigger.json").Summary();
    EXPECT_TRUE(Has(during, "state=CutScene")) << during;
    EXPECT_TRUE(Has(during, "cutscene=CutSceneClown(Clone)")) << during;
    // This run was cut off with the scene still playing, so a stored 1 shows that the flag does
    // not wait for the scene's end.
    EXPECT_EQ(Stored(data, "Done_CutScene_ClownSpawner"), 1) << "stored when the scene starts";

    testing_support::TempFolder again;
    const fs::path data2 = again.path() / "data";
    testing_support::SeedInts(data2, {{"Level", 2}, {"XP", 0}});
    const std::string s = PlayTown(data2, "--seconds 10", "cat_into_the_clown_trigger.json").Summary();
    EXPECT_TRUE(Has(s, "state=GamePlay")) << s;
    EXPECT_TRUE(Has(s, "bots=2:0")) << "the guard dog and the clown: " << s;
    EXPECT_EQ(Stored(data2, "Done_CutScene_ClownSpawner"), 1);

    // The same walk on the folder that holds the flag: the trigger is entered again, but the clown
    // must be there without its scene.
    const testing_support::GameRun next = PlayTown(data2, "--seconds 8", "cat_into_the_clown_trigger.json");
    EXPECT_EQ(next.output.find("CutSceneClown"), std::string::npos) << "played once";
    EXPECT_TRUE(Has(next.Summary(), "bots=2:0")) << next.output;
}

// At level 2 this zone would start full, giving 3:1:0 for empty, full and destroyed. The seeded
// flag takes precedence and moves it to the last count, 3:0:1.
TEST(ZoneRun, AZoneDestroyedInAnEarlierRunStartsDestroyed) {
    testing_support::TempFolder folder;
    const fs::path data = folder.path() / "data";
    testing_support::SeedInts(data, {{"Level", 2}, {"XP", 0}, {"Zone_2_Destroyed", 1}});
    const std::string s = PlayTown(data, "--seconds 1").Summary();
    EXPECT_TRUE(Has(s, "zones=3:0:1")) << "the level-2 zone wrecked, the later three empty: " << s;
    EXPECT_TRUE(Has(s, "state=GamePlay")) << s;
}

}  // namespace
