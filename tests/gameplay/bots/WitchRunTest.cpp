#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/storage/PrefsStore.h"
#include "engine/storage/SafeFile.h"
#include "support/EngineFixture.h"
#include "support/GameRun.h"
#include "support/TownFixture.h"

namespace fs = std::filesystem;

namespace {

// Stored progress of level 3 with the cat's checkpoint just short of the town's Halloween
// entrance and the witch's intro seen, so a script walks into the Halloween world at once. Each script then walks the cat
// in front of the witch about 12 s into the run.
fs::path Seed(const fs::path& folder) {
    const fs::path data = folder / "data";
    fs::create_directories(data);
    {
        engine::PrefsStore store(data);
        store.SetInt("Level", 3);
        store.SetInt("XP", 0);
        store.SetInt("Money", 250);
        store.SetInt("Have_a_CheckPoint", 1);
        store.SetInt("HalloweenCutScene_WitchShowed", 1);  // the witch's intro has been seen
    }
    EXPECT_TRUE(engine::SafeFile::WriteAtomic(
        (data / "checkpoint.json").string(),
        R"({"position":{"x":7.5,"y":0.1,"z":4.5},"rotation":{"x":0.0,"y":0.0,"z":0.0,"w":1.0}})"));
    return data;
}

// The pack offers come past level 10, so none opens over the run.
std::string QuietRemote() { return testing_support::Quote(testing_support::QuietRemoteTable().string()); }

std::string Play(const fs::path& data, int frames, const std::string& script) {
    const fs::path input = fs::path(CAT_TESTS_DIR) / "gameplay/bots" / script;
    testing_support::GameRun r =
        testing_support::RunGame("--headless --frames " + std::to_string(frames) + " --data-dir " +
                                 testing_support::Quote(data.string()) + " --input " + testing_support::Quote(input.string()) +
                                 " --remote-config " + QuietRemote());
    EXPECT_EQ(r.exitCode, 0) << r.output;
    return r.Summary();
}

bool Has(const std::string& summary, const std::string& field) {
    return (summary + " ").find(" " + field + " ") != std::string::npos;
}

}  // namespace

TEST(WitchRun, TheCatSeenByTheWitchIsStillChasedTwoSecondsLater) {
    testing_support::TempFolder folder;
    const std::string s = Play(Seed(folder.path()), 870, "witch_sees_the_cat.json");
    EXPECT_TRUE(Has(s, "scene=Env_Halloween")) << s;
    EXPECT_TRUE(Has(s, "state=GamePlay")) << s;
    EXPECT_TRUE(Has(s, "bots=1:1")) << s;
    EXPECT_TRUE(Has(s, "caught=0")) << s;
}

TEST(WitchRun, TheCatStandingStillIsCaughtAndTheLossWaitsInTheHalloweenWorld) {
    testing_support::TempFolder folder;
    const std::string s = Play(Seed(folder.path()), 1200, "witch_catches_the_cat.json");
    EXPECT_TRUE(Has(s, "caught=1")) << s;
    EXPECT_TRUE(Has(s, "state=LoseGame")) << s;
    EXPECT_TRUE(Has(s, "catState=Die")) << s;
    EXPECT_TRUE(Has(s, "mode=Halloween")) << s;
}

TEST(WitchRun, TheTwoFootCatOutrunsTheWitchUntilHerChaseEnds) {
    testing_support::TempFolder folder;
    const fs::path data = Seed(folder.path());
    // Her chase begins about 11.2 s in and lasts her six seconds.
    const std::string during = Play(data, 1020, "cat_outruns_the_witch.json");
    EXPECT_TRUE(Has(during, "bots=1:1")) << during;
    testing_support::TempFolder again;
    const std::string after = Play(Seed(again.path()), 1060, "cat_outruns_the_witch.json");
    EXPECT_TRUE(Has(after, "bots=1:0")) << after;
    EXPECT_TRUE(Has(after, "caught=0")) << after;
    EXPECT_TRUE(Has(after, "state=GamePlay")) << after;
    EXPECT_TRUE(Has(after, "form=two")) << after;
    EXPECT_TRUE(Has(after, "mode=Halloween")) << after;
}
