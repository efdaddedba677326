// The pack offers played from scripted input in the game binary on stored progress of level 3
// (the starter pack's) and level 5 (the cat pack's). The quiet remote table with the pack
// levels of the content (3 and 5) keeps the first interstitial and the gift out of the run;
// seed 1 has the simulated rewarded unit loaded in time. The clicks start at 13 s, once the
// loading bar has gone.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/storage/PrefsStore.h"
#include "support/EngineFixture.h"
#include "support/GameRun.h"

namespace fs = std::filesystem;

namespace {

using testing_support::CountOccurrences;
using testing_support::Quote;

// Prepares one run inside `folder`: the stored progress goes to `data`, the altered remote table
// to `remote.json`, and both paths go on the game's command line. The caller keeps the folder
// alive for as long as it wants to read the saved progress back.
testing_support::GameRun Play(const fs::path& folder, int level, const std::string& script, int frames) {
    const fs::path data = folder / "data";
    {
        // The block ends the store's life before the game starts, so the test no longer holds the
        // data folder when the run opens it.
        engine::PrefsStore store(data);
        store.SetInt("Level", level);
        store.SetInt("Money", 100);
        store.SetInt("Has_Skin_Default", 1);
    }
    nlohmann::json table = nlohmann::json::parse(std::ifstream(fs::path(CAT_TESTS_DIR) / "screens/data/remote-quiet.json"));
    // Levels are given as text, as the remote table serves them. A run at level 3 thus reaches
    // only the starter pack, while one at level 5 reaches both packs and matches the cat pack's
    // level exactly.
    table["first_level_show_starter_pack"] = "3";
    table["first_level_show_cat_pack"] = "5";
    const fs::path remote = folder / "remote.json";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the game reads it.
    std::ofstream(remote) << table.dump();
    const fs::path input = fs::path(CAT_TESTS_DIR) / "screens/packs" / script;
    return testing_support::RunGame("--headless --seed 1 --frames " + std::to_string(frames) + " --data-dir " +
                                    Quote(data.string()) + " --input " + Quote(input.string()) + " --remote-config " +
                                    Quote(remote.string()));
}

// Whether `lines` appear in `text` in this order.
testing::AssertionResult InOrder(const std::string& text, std::initializer_list<const char*> lines) {
    // Where the next search begins. It moves only forward, so a line that appears just before its
    // predecessor counts as missing.
    size_t at = 0;
    for (const char* line : lines) {
        at = text.find(line, at);
        if (at == std::string::npos) return testing::AssertionFailure() << "missing in order: " << line;
        // Stepping past the start of the match makes a line listed twice need two separate
        // occurrences, as with the repeated RefreshBanner in the cat pack's test. Without the step
        // the second search would find the first match again.
        ++at;
    }
    return testing::AssertionSuccess();
}

TEST(PackOffersRun, TheStarterOfferAtItsLevelIsClaimedOnceAndTheBannerHides) {
    {
        // Before the first click the offer shows over the town.
        testing_support::TempFolder early;
        // 720 frames end before the first scripted click, so the summary shows the offer still
        // open. The second run, in a folder of its own, goes on to 1200 frames and plays the
        // clicks.
        testing_support::GameRun r = Play(early.path(), 3, "starter_pack_run.json", 720);
        ASSERT_EQ(r.exitCode, 0) << r.output;
        EXPECT_NE(r.Summary().find(" screens=GamePlayUI+UI_Popup_PackBase "), std::string::npos) << r.Summary();
        EXPECT_EQ(CountOccurrences(r.output, "GM_UI -> GetAndOpenUI"), 1) << r.output;
    }
    testing_support::TempFolder folder;
    testing_support::GameRun r = Play(folder.path(), 3, "starter_pack_run.json", 1200);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(CountOccurrences(r.output, "Scripted input: no UI object"), 0) << "the decline showed by 13 s\n" << r.output;
    // The order checked is the banner listing the pack, the offer opening, the ad being asked for,
    // the grant being logged, and the banner list falling to 0.
    EXPECT_TRUE(InOrder(r.output, {"ButtonBannerPack -> RefreshPackageList -> add StarterPack", "GM_UI -> GetAndOpenUI",
                                   "[Pelmar3rdLib]==> AdBridge Call Show Ad Reward!", "[Pelmar3rdLib]==> LogEvent starter_pack <==",
                                   "ButtonBannerPack -> OnCatLevelChange -> new 0"}))
        << r.output;
    EXPECT_EQ(CountOccurrences(r.output, "[Pelmar3rdLib]==> LogEvent starter_pack <=="), 1) << "one grant per request";
    const std::string s = r.Summary();
    EXPECT_NE(s.find(" screens=GamePlayUI "), std::string::npos) << "the offer closed: " << s;
    EXPECT_NE(s.find(" coins=105 "), std::string::npos) << s;
    // Read after the process has ended, so these are values that reached storage. The default of
    // -1 tells a missing key from a stored 0, and 105 is the seeded 100 plus the starter's 5
    // coins.
    engine::PrefsStore store(folder.path() / "data");
    EXPECT_EQ(store.GetInt("SkillAmount_Fire", -1), 1);
    EXPECT_EQ(store.GetInt("Skin_12", -1), 1);
    EXPECT_EQ(store.GetInt("HAT_9", -1), 1);
    EXPECT_EQ(store.GetInt("StarterPackClaimed", -1), 1);
    EXPECT_EQ(store.GetInt("Money", -1), 105);
}

TEST(PackOffersRun, TheCatOfferAtItsLevelEquipsOneOfItsSkinsAndTheBannerKeepsTheStarterPackStill) {
    testing_support::TempFolder folder;
    testing_support::GameRun r = Play(folder.path(), 5, "cat_pack_run.json", 1560);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(CountOccurrences(r.output, "Scripted input: no UI object"), 0) << r.output;
    EXPECT_TRUE(InOrder(r.output, {"ButtonBannerPack -> RefreshPackageList -> add StarterPack",
                                   "ButtonBannerPack -> RefreshPackageList -> add CatPack",
                                   "ButtonBannerPack -> OnCatLevelChange -> _listBannerPackData 2", "GM_UI -> GetAndOpenUI",
                                   "ButtonBannerPack -> RefreshBanner", "ButtonBannerPack -> RefreshBanner",
                                   "[Pelmar3rdLib]==> LogEvent cat_pack <==", "ButtonBannerPack -> OnCatLevelChange -> new 1",
                                   "pppppppp Close", "GameState.GamePlay"}))
        << r.output;
    // After the claim the banner shows the starter pack once and slides no more (the run goes on 11 s).
    const std::string after = r.output.substr(r.output.find("ButtonBannerPack -> OnCatLevelChange -> new 1"));
    // The line break in the searched text leaves out the longer "RefreshBanner => current" line,
    // which starts with the same words and is checked on its own below.
    EXPECT_EQ(CountOccurrences(after, "ButtonBannerPack -> RefreshBanner\n"), 1) << after;
    EXPECT_NE(after.find("ButtonBannerPack -> RefreshBanner => current : CatPack next : StarterPack"), std::string::npos)
        << after;
    const std::string s = r.Summary();
    EXPECT_NE(s.find(" screens=GamePlayUI "), std::string::npos) << s;
    EXPECT_NE(s.find(" state=GamePlay "), std::string::npos) << s;
    engine::PrefsStore store(folder.path() / "data");
    EXPECT_EQ(store.GetInt("CatPackClaimed", -1), 1);
    // The claim leaves the pack's three skins owned (1), and the random equip raises one of them
    // to 2. Counting the 2s shows that exactly one was equipped, and the summary must name that
    // same skin.
    int equipped = 0;
    for (const char* skin : {"Skin_11", "Skin_12", "Skin_14"}) {
        const int state = store.GetInt(skin, -1);
        EXPECT_TRUE(state == 1 || state == 2) << skin << " " << state;
        if (state == 2) {
            ++equipped;
            EXPECT_NE(s.find(std::string(" skin=") + skin + " "), std::string::npos) << s;
        }
    }
    EXPECT_EQ(equipped, 1);
}

}  // namespace
