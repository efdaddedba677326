#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>

#include "engine/storage/PrefsStore.h"
#include "engine/storage/SafeFile.h"
#include "support/EngineFixture.h"
#include "support/GameRun.h"

namespace fs = std::filesystem;
using testing_support::GameRun;

namespace {

// Progress at level 3 (the Halloween zone's items break), the witch's intro seen, and the
// cat's checkpoint just short of the town's Halloween entrance. The script walks in, breaks the
// zone's three items, claims the skin and walks out through the return volume.
fs::path SeedPastTheIntro(const fs::path& folder) {
    const fs::path data = folder / "data";
    fs::create_directories(data);
    {
        engine::PrefsStore store(data);
        for (const auto& [key, value] : {std::pair<const char*, int>{"Level", 3}, {"XP", 0}, {"Money", 250},
                                         {"Have_a_CheckPoint", 1}, {"HalloweenCutScene_WitchShowed", 1}})
            store.SetInt(key, value);
    }
    EXPECT_TRUE(engine::SafeFile::WriteAtomic(
        (data / "checkpoint.json").string(),
        R"({"position":{"x":7.5,"y":0.1,"z":4.5},"rotation":{"x":0.0,"y":0.0,"z":0.0,"w":1.0}})"));
    return data;
}

GameRun Visit(int frames) {
    testing_support::TempFolder folder;
    const fs::path data = SeedPastTheIntro(folder.path());
    const fs::path tests(CAT_TESTS_DIR);
    GameRun r = testing_support::RunGame(
        "--headless --frames " + std::to_string(frames) + " --data-dir " + testing_support::Quote(data.string()) +
        " --input " + testing_support::Quote((tests / "screens/halloween/halloween_visit.json").string()) +
        " --remote-config " + testing_support::Quote((tests / "screens/data/remote-quiet.json").string()));
    engine::PrefsStore store(data);
    r.output += "\nstored: Skin_15=" + std::to_string(store.GetInt("Skin_15", -1)) +
                " PlayerSkin=" + std::to_string(store.GetInt("PlayerSkin", -1)) + "\n";
    return r;
}

bool Stored(const GameRun& r, const std::string& pair) { return r.output.find(pair) != std::string::npos; }

TEST(HalloweenVisitRun, TheZonesItemsWinTheSkinWhoseClaimEquipsItAndTheWayHomeClosesTheDisplay) {
    // Past the loading bar: the display counts from 0.
    GameRun loaded = Visit(540);
    ASSERT_EQ(loaded.exitCode, 0) << loaded.output;
    EXPECT_EQ(loaded.Field("scene"), "Env_Halloween") << loaded.Summary();
    EXPECT_EQ(loaded.Field("halloween"), "0/3") << loaded.Summary();
    EXPECT_EQ(loaded.Field("screens"), "GamePlayUI+UI_Halloween_Gameplay") << loaded.Summary();

    // The third item wins: the skin is stored and the reward popup shows its chest.
    GameRun won = Visit(1140);
    ASSERT_EQ(won.exitCode, 0) << won.output;
    EXPECT_EQ(won.Field("halloween"), "3/3") << won.Summary();
    EXPECT_EQ(won.Field("reward"), "chest") << won.Summary();
    EXPECT_EQ(won.Field("screens"), "GamePlayUI+UI_Halloween_RewardPopup") << won.Summary();
    EXPECT_EQ(testing_support::CountOccurrences(won.output, "[Pelmar3rdLib]==> LogEvent halloween_win <=="), 1);
    EXPECT_TRUE(Stored(won, "Skin_15=1 ")) << won.output;

    // "Open" 2 s after the win, the skin and its claim button after the reveal at 3 s.
    EXPECT_EQ(Visit(1230).Field("reward"), "open");
    EXPECT_EQ(Visit(1320).Field("reward"), "item");

    // The claim and the walk home.
    GameRun home = Visit(1800);
    ASSERT_EQ(home.exitCode, 0) << home.output;
    EXPECT_TRUE(Stored(home, "Skin_15=2 PlayerSkin=55")) << home.output;
    const size_t win = home.output.find("[Pelmar3rdLib]==> LogEvent halloween_win <==");
    ASSERT_NE(win, std::string::npos);
    EXPECT_NE(home.output.find("pppppppp Close", win), std::string::npos) << "the skin is equipped through the shop";
    EXPECT_EQ(home.Field("reward"), "none") << home.Summary();
    EXPECT_EQ(home.Field("skin"), "Skin_15") << home.Summary();
    EXPECT_EQ(home.Field("scene"), "BaseScene") << home.Summary();
    EXPECT_EQ(home.Field("mode"), "Normal") << home.Summary();
    EXPECT_EQ(home.Field("screens"), "GamePlayUI") << "the display closed with the Normal mode: " << home.Summary();
    const std::string cat = home.Field("cat");
    ASSERT_FALSE(cat.empty());
    EXPECT_GT(std::stof(cat.substr(cat.find(',') + 1)), -1.f) << "on the town's ground: " << home.Summary();
}

}  // namespace
