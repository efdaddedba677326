// The shop played from a scripted input file in the game binary, from a full start on 150
// stored coins: a coin purchase, an ad unlock closed unrewarded, then one rewarded twice.
// The remote table pushes the first interstitial past the run; seed 1 has the simulated
// rewarded unit loaded in time. The clicks start at 13 s, once the loading bar has gone.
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

TEST(ShopRun, ACoinPurchaseAndAnAdUnlockAreStoredAndTheAdTakesNoCoins) {
    testing_support::TempFolder folder;
    const fs::path data = folder.path() / "data";
    {
        engine::PrefsStore store(data);
        store.SetInt("Money", 150);
    }
    nlohmann::json table = nlohmann::json::parse(std::ifstream(fs::path(CAT_CONTENT_DIR) / "remote_config.json"));
    table["delay_first_inters_ad_capping"] = "600";
    const fs::path remote = folder.path() / "remote.json";
    std::ofstream(remote) << table.dump();
    const fs::path script = fs::path(CAT_TESTS_DIR) / "screens/shop/shop_run.json";
    using testing_support::Quote;
    testing_support::GameRun r = testing_support::RunGame("--headless --seed 1 --frames 3600 --data-dir " + Quote(data.string()) +
                                                          " --input " + Quote(script.string()) + " --remote-config " +
                                                          Quote(remote.string()));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(testing_support::CountOccurrences(r.output, "Scripted input: no UI object"), 0) << r.output;

    // In order: the town's silent open and close, the player's open, the purchase with its
    // congratulation, the two ad requests, the close.
    size_t at = 0;
    for (const char* line : {"pppppppp Open", "pppppppp Close", "pppppppp Open",
                             "screen which is open: SkinCongratulationPopup(Clone)", "Skin_1",
                             "[Pelmar3rdLib] ==> call LogEventWithParameter user_buy_skin",
                             "screen which is closing: SkinCongratulationPopup(Clone)",
                             "[Pelmar3rdLib]==> AdBridge Call Show Ad Reward!", "[Pelmar3rdLib]==> AdBridge Call Show Ad Reward!",
                             "screen which is open: SkinCongratulationPopup(Clone)", "Skin_2", "pppppppp Close",
                             "GameState.GamePlay"}) {
        at = r.output.find(line, at);
        ASSERT_NE(at, std::string::npos) << "missing in order: " << line << "\n" << r.output;
    }
    EXPECT_EQ(testing_support::CountOccurrences(r.output, "call LogEventWithParameter user_buy_skin"), 2) << r.output;

    engine::PrefsStore store(data);
    EXPECT_EQ(store.GetInt("Has_Skin_Default", -1), 1);
    EXPECT_EQ(store.GetInt("Skin_Default", -1), 1);
    EXPECT_EQ(store.GetInt("Skin_1", -1), 1) << "bought, then left by the ad unlock's equip";
    EXPECT_EQ(store.GetInt("Skin_2", -1), 2);
    EXPECT_EQ(store.GetInt("PlayerSkin", -1), 42);
    EXPECT_EQ(store.GetInt("Money", -1), 150 + 1 - 100) << "the ad unlock takes no coins";
    const std::string s = r.Summary();
    EXPECT_NE(s.find(" skin=Skin_2 "), std::string::npos) << s;
    EXPECT_NE(s.find(" hat=HAT_None "), std::string::npos) << s;
    EXPECT_NE(s.find(" screens=GamePlayUI "), std::string::npos) << s;
    EXPECT_NE(s.find(" state=GamePlay "), std::string::npos) << s;
}

}  // namespace
