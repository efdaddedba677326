// The reward popups played from scripted input files in the game binary. Each remote table is
// the shared quiet one (the first interstitial past the run, the packs past level 10, the gift
// off) with the changes its run names.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/GameInfo.h"
#include "engine/storage/PrefsStore.h"
#include "support/EngineFixture.h"
#include "support/GameRun.h"

namespace fs = std::filesystem;
using testing_support::Quote;

namespace {

fs::path Data(const std::string& file) { return fs::path(CAT_TESTS_DIR) / "screens/data" / file; }
fs::path Script(const std::string& file) { return fs::path(CAT_TESTS_DIR) / "screens/rewards" / file; }

// Level 3 one experience short of level 4 (a reward level and the rating's), 1000 coins.
void SeedRewardLevel(const fs::path& data) {
    // The store lives only as long as this function, so it is closed before the game process opens
    // the same folder.
    engine::PrefsStore store(data);
    store.SetInt("Level", 3);
    store.SetInt("XP", 29);
    store.SetInt("Money", 1000);
}

testing_support::GameRun Play(const std::string& options, const fs::path& data, const fs::path& script, const fs::path& remote) {
    // The fixed seed makes the random draws repeat from run to run, which is what lets the tests
    // name the exact hats on offer.
    return testing_support::RunGame("--headless --seed 1 " + options + " --data-dir " + Quote(data.string()) + " --input " +
                                    Quote(script.string()) + " --remote-config " + Quote(remote.string()));
}

::testing::AssertionResult InOrder(const std::string& output, std::initializer_list<std::string> lines) {
    // Each search starts one character past the start of the last match. After a line found at 40
    // the next search begins at 41, so a line listed twice must also appear twice in the output.
    size_t at = 0;
    for (const std::string& line : lines) {
        at = output.find(line, at);
        if (at == std::string::npos) return ::testing::AssertionFailure() << "missing in order: " << line << "\n" << output;
        ++at;
    }
    return ::testing::AssertionSuccess();
}

TEST(RewardsRun, TheRewardChoiceSoldForCoinsThenTheRatingAtItsLevel) {
    testing_support::TempFolder folder;
    const fs::path data = folder.path() / "data";
    SeedRewardLevel(data);
    // The crate ahead and the level-up claim; a decline click before it shows, the coin offer,
    // the congratulation's button, the landlady's introduction skipped, the rating's yes.
    auto r = Play("--scene BaseScene --seconds 27", data, Script("reward_choice_run.json"), Data("remote-quiet.json"));
    // Nothing after this is worth checking if the game failed, so the test stops here and prints
    // the whole output.
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(InOrder(r.output, {"screen which is closing: LevelUpPopup(Clone)", "screen which is open: ChooseYourRewardPopup(Clone)",
                                   "Assigning rewards: HAT_6 and HAT_15", "screen which is open: SkinCongratulationPopup(Clone)",
                                   "screen which is closing: ChooseYourRewardPopup(Clone)",
                                   "screen which is closing: SkinCongratulationPopup(Clone)", "GameState.GamePlay",
                                   "screen which is open: RatePopup(Clone)", std::string("OpenURL: ") + GameStoreUrl(),
                                   "[Pelmar3rdLib]==> LogEvent user_rated <=="}));
    EXPECT_EQ(testing_support::CountOccurrences(r.output, "screen which is closing: ChooseYourRewardPopup(Clone)"), 1)
        << "the early decline click did nothing";
    // A scripted click whose target is missing leaves this line in the output, so a count of zero
    // shows that the clicks found their objects.
    EXPECT_EQ(testing_support::CountOccurrences(r.output, "Scripted input: no UI object"), 0) << r.output;
    // The spaces around the pair make it match a whole value: "level=4" alone would also be found
    // in "level=40".
    EXPECT_NE(r.Summary().find(" state=GamePlay level=4 "), std::string::npos) << r.Summary();
    // The store is opened again after the game has exited, so these are the values that reached
    // the disk. The default of -1 tells a key that was never written from a stored 0.
    engine::PrefsStore store(data);
    EXPECT_EQ(store.GetInt("RewardAttemptCounter", -1), 1);
    // 2 is the equipped state, not just bought (1), and PlayerHat holds the number of the same
    // hat.
    EXPECT_EQ(store.GetInt("HAT_6", -1), 2);
    EXPECT_EQ(store.GetInt("PlayerHat", -1), 26);
    // The sum comes to 1101. A second charge for the hat, or a missed level reward, would show up
    // here.
    EXPECT_EQ(store.GetInt("Money", -1), 1000 + 1 + 200 - 100) << "the first-run skin grant and level 4's coins, less HAT_6";
    EXPECT_EQ(store.GetInt("Rated", -1), 1);
    EXPECT_EQ(store.GetInt("LevelShowRate", -1), 1);
}

// Seed, starting level and remote table match the sale run above, so the same two hats are
// offered; the input script and the shorter run are what differ.
TEST(RewardsRun, TheDeclineTwoSecondsAfterOpeningClosesTheChoiceWithNothingTaken) {
    testing_support::TempFolder folder;
    const fs::path data = folder.path() / "data";
    SeedRewardLevel(data);
    auto r = Play("--scene BaseScene --seconds 23", data, Script("reward_choice_decline_run.json"), Data("remote-quiet.json"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(InOrder(r.output, {"Assigning rewards: HAT_6 and HAT_15", "screen which is closing: ChooseYourRewardPopup(Clone)",
                                   "GameState.GamePlay", "screen which is open: RatePopup(Clone)"}));
    EXPECT_EQ(testing_support::CountOccurrences(r.output, "SkinCongratulationPopup(Clone)"), 0);
    engine::PrefsStore store(data);
    EXPECT_EQ(store.GetInt("RewardAttemptCounter", -1), 1) << "the offer shown counts";
    // The hat's key was never written, so declining leaves it absent rather than stored as 0.
    EXPECT_EQ(store.GetInt("HAT_6", -1), -1);
}

// The store starts empty here, so a charge found at the end was given during this run.
TEST(RewardsRun, TheGiftOpensTenSecondsIntoTheTownAndItsAdGivesOneCharge) {
    testing_support::TempFolder folder;
    const fs::path data = folder.path() / "data";
    // The ad claim, the simulated ad's reward pressed twice, then the congratulation's button.
    auto r = Play("--seconds 18", data, Script("gift_run.json"), Data("remote-gift.json"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(InOrder(r.output, {"screen which is open: GamePlayUI(Clone)", "screen which is open: RewardGiftPopup(Clone)",
                                   "[Pelmar3rdLib]==> AdBridge Call Show Ad Reward!",
                                   "screen which is open: CongratulationPopup(Clone)",
                                   "screen which is closing: CongratulationPopup(Clone)"}));
    EXPECT_EQ(testing_support::CountOccurrences(r.output, "screen which is open: RewardGiftPopup(Clone)"), 1);
    EXPECT_EQ(testing_support::CountOccurrences(r.output, "Scripted input: no UI object"), 0) << r.output;
    engine::PrefsStore store(data);
    int charges = 0;
    // The charges are summed over the six skills because the test does not depend on which one the
    // gift picked. A key that is absent adds 0, and a reward granted twice would give 2.
    for (const char* skill : {"Grenade", "Black_hole", "Laze", "Fire", "Tornado", "Bug"})
        charges += store.GetInt(std::string("SkillAmount_") + skill, 0);
    EXPECT_EQ(charges, 1) << "one charge for a reward pressed twice";
}

TEST(RewardsRun, ThePlainChestsButtonOpensTheChestAndItsFreeClaimStoresACharge) {
    testing_support::TempFolder folder;
    const fs::path data = folder.path() / "data";
    nlohmann::json table = nlohmann::json::parse(std::ifstream(Data("remote-quiet.json")));
    // This is the one value that differs from the shared quiet table. It is written as a string,
    // "10", not as a number.
    table["Time_Chest_Fall"] = "10";
    const fs::path remote = folder.path() / "remote.json";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the game reads it.
    std::ofstream(remote) << table.dump();
    auto r = Play("--seconds 17", data, Script("chest_run.json"), remote);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(InOrder(r.output, {"[Pelmar3rdLib]==> LogEvent user_open_chest <==", "screen which is open: ChestRewardPopup(Clone)",
                                   "screen which is closing: ChestRewardPopup(Clone)"}));
    EXPECT_NE(r.Summary().find(" chests=1:Chest "), std::string::npos) << r.Summary();
    EXPECT_EQ(testing_support::CountOccurrences(r.output, "Scripted input: no UI object"), 0) << r.output;
    engine::PrefsStore store(data);
    // The counter and the charge are checked separately: the first shows that the chest was
    // opened, the sum below that its claim was stored once.
    EXPECT_EQ(store.GetInt("ChestOpenedCount", -1), 1);
    int charges = 0;
    for (const char* skill : {"Grenade", "Black_hole", "Laze", "Fire", "Tornado", "Bug"})
        charges += store.GetInt(std::string("SkillAmount_") + skill, 0);
    EXPECT_EQ(charges, 1);
}

}  // namespace
