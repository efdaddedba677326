/*
 * Checks configuration values that a fetch can replace, first inside a test engine and then by
 * running the game executable. The in-process tests read through static functions on
 * FireBaseBridge and step frames until the bridge reports its fetch done, after which served
 * values lie over the built-in table. What a read returns therefore depends on whether it comes
 * before or after the fetch. The executable test judges by exit code and log text instead, with
 * files in a temporary folder.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>

#include "engine/core/Find.h"
#include "engine/scene/SceneManager.h"
#include "sdk/remote/FireBaseBridge.h"
#include "support/EngineFixture.h"
#include "support/GameRun.h"

using namespace engine;
using namespace QUAV;

namespace {

// The shipped content: its built-in table, its remote table and the town's bridge.
class RemoteContentTest : public testing_support::EngineTest {
protected:
    // Advances at most 600 frames and stops early once the fetch is done. On a timeout it returns
    // the last bridge seen, still unfinished, or null if there was none, so callers check both the
    // pointer and isFetchDOne().
    FireBaseBridge* StepUntilFetched() {
        FireBaseBridge* b = nullptr;
        for (int i = 0; i < 600; ++i) {
            Step();
            // Looked up after each step, as the bridge may not exist before the first frames have
            // run.
            b = FireBaseBridge::TryGetInstance();
            if (b && b->isFetchDOne()) break;
        }
        return b;
    }
};

TEST_F(RemoteContentTest, TheBuiltInTableHoldsEveryKeyTheGameReadsWithReadableValues) {
    struct Key {
        const char* name;
        char view;  // b boolean, n number
    };
    const Key keys[] = {
        {"open_ad_Admob_On_Off", 'b'}, {"open_ad_on_off", 'b'}, {"open_ad_capping_time", 'n'},
        {"delay_first_inters_ad_capping", 'n'}, {"inter_ad_capping_time", 'n'}, {"mrec_capping_time", 'n'},
        {"Time_Chest_Fall", 'n'}, {"chest_rate_gold", 'n'}, {"chest_rate_silver", 'n'}, {"level_show_rate", 'n'},
        {"reward_gift_on_off", 'b'}, {"level_reward_gift_appear", 'n'}, {"reward_gift_capping_time", 'n'},
        {"offline_play_on_off", 'b'}, {"mrec_on_off_Level_up", 'b'}, {"mrec_on_off_chest_off_reward", 'b'},
        {"mrec_on_off_choose_your_reward", 'b'}, {"mrec_on_off_congratulation", 'b'}, {"mrec_on_off_rate_us", 'b'},
        {"mrec_on_off_setting", 'b'}, {"mrec_shop_pack_on_off", 'b'}, {"mrec_on_off_revive_halloween", 'b'},
        {"mrec_on_off_claim_skin_halloween", 'b'}, {"first_level_show_starter_pack", 'n'},
        {"first_level_show_cat_pack", 'n'}, {"first_level_show_surprise_pack", 'n'},
        {"first_level_show_premium_pack", 'n'}, {"first_level_show_special_skill_pack", 'n'},
        {"first_level_show_normal_pack", 'n'}, {"first_level_show_mega_skill_pack", 'n'},
    };
    // This test loads no scene and fetches nothing, so the values come from the built-in table.
    auto& table = FireBaseBridge::QUAV_Data()->FirebaseRemoteDatas;
    for (const Key& k : keys) {
        // Ends the test on a missing key, so the conversion below is tried only on keys the table
        // holds.
        ASSERT_TRUE(table.ContainsKey(k.name)) << k.name;
        VosqConfigValue v = FireBaseBridge::GetValueRemote(k.name);
        // Passes when the text converts without throwing; the value itself is not compared.
        if (k.view == 'b') EXPECT_NO_THROW(v.BooleanValue()) << k.name;
        else EXPECT_NO_THROW(v.DoubleValue()) << k.name;
    }
    EXPECT_EQ(log().CountAtLevel(LogLevel::Error), 0);
    // Every format has at least one unit, and the game's units exist.
    QUAV_Data* data = FireBaseBridge::QUAV_Data();
    for (AD_TYPE t : EnumValues<AD_TYPE>()) EXPECT_FALSE(data->getAdUnitIds(t).empty()) << EnumName(t);
    EXPECT_GE(data->getAdUnitIds(AD_TYPE::Aoa).size(), 2u);
}

TEST_F(RemoteContentTest, TheTownFetchesTheContentsRemoteTableOverTheBuiltInValues) {
    ASSERT_TRUE(SceneManager::LoadScene("BaseScene"));
    // Read before a frame is stepped, while the built-in 30 still applies; the same key gives 45
    // after the fetch.
    EXPECT_EQ(FireBaseBridge::GetValueRemote("inter_ad_capping_time").DoubleValue(), 30.0) << "built in";
    FireBaseBridge* b = StepUntilFetched();
    ASSERT_TRUE(b && b->isFetchDOne());
    EXPECT_EQ(FireBaseBridge::GetValueRemote("inter_ad_capping_time").DoubleValue(), 45.0) << "content/remote_config.json";
    EXPECT_EQ(FireBaseBridge::GetValueRemote("open_ad_capping_time").DoubleValue(), 30.0);
}

TEST_F(RemoteContentTest, AnotherServedTableChangesWhatTheFetchBrings) {
    testing_support::TempFolder folder;
    auto file = folder.path() / "remote.json";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the service reads it.
    std::ofstream(file) << R"({"inter_ad_capping_time": 12, "new_key": "x"})";
    std::string error;
    // The served table is swapped before the bridge exists, so the bridge's fetch finds the new
    // one.
    ASSERT_TRUE(eng().Module<RemoteConfigService>().UseServerFile(file, error)) << error;
    GameObject::Create("FireBaseBridge")->AddComponent<FireBaseBridge>();
    FireBaseBridge* b = StepUntilFetched();
    ASSERT_TRUE(b && b->isFetchDOne());
    EXPECT_EQ(FireBaseBridge::GetValueRemote("inter_ad_capping_time").LongValue(), 12);
    // A key with no built-in requirement: being in the served table is enough for it to be
    // readable.
    EXPECT_EQ(FireBaseBridge::GetValueRemote("new_key").StringValue(), "x");
    // The fetch lays its two keys over the table and does not replace the whole of it, so this key
    // keeps 60.
    EXPECT_EQ(FireBaseBridge::GetValueRemote("Time_Chest_Fall").DoubleValue(), 60.0) << "not served: stays built in";
}

// ---- the game executable's --remote-config option

using testing_support::GameRun;
using testing_support::Quote;
using testing_support::RunGame;

TEST(RemoteConfigOption, ReplacesTheServedTableAndRefusesABrokenFile) {
    testing_support::TempFolder folder;
    const std::string data = " --data-dir " + Quote((folder.path() / "data").string());
    // Shared by all the runs in this test, data folder included, so whatever one run saves is
    // there for the next.
    const std::string base = "--headless --seconds 2 --scene BaseScene --log-level info" + data;

    // The baseline without the option serves the content's own table, hence the 45 below.
    GameRun plain = RunGame(base);
    ASSERT_EQ(plain.exitCode, 0) << plain.output;
    EXPECT_NE(plain.output.find("[Pelmar3rdLib]==> Fetch completed successfully! <=="), std::string::npos) << plain.output;
    // The space after the number is part of the pattern, so 450 would not pass for 45.
    EXPECT_NE(plain.output.find("[Pelmar3rdLib]==>Fetch inter_ad_capping_time : 45 "), std::string::npos);

    auto good = folder.path() / "remote.json";
    // The value is a JSON string here and a number in the in-process test; both are read as 12.
    std::ofstream(good) << R"({"inter_ad_capping_time": "12"})";
    GameRun replaced = RunGame(base + " --remote-config " + Quote(good.string()));
    ASSERT_EQ(replaced.exitCode, 0) << replaced.output;
    EXPECT_NE(replaced.output.find("[Pelmar3rdLib]==>Fetch inter_ad_capping_time : 12 "), std::string::npos);
    // The given file lacks this key, so a Fetch line for it would mean that the content's table
    // was still being served.
    EXPECT_EQ(replaced.output.find("Fetch Time_Chest_Fall"), std::string::npos) << "only the given table is served";

    auto broken = folder.path() / "broken.json";
    // The text stops after the colon, so it cannot be parsed. The loop pairs it with a path that
    // was never created, and both must be refused alike.
    std::ofstream(broken) << "{\"inter_ad_capping_time\": ";
    for (const auto& file : {broken, folder.path() / "missing.json"}) {
        GameRun refused = RunGame(base + " --remote-config " + Quote(file.string()));
        EXPECT_EQ(refused.exitCode, 2) << refused.output;
        // The message has to name the option and the exact file; the reason after the last colon
        // is left open.
        EXPECT_NE(refused.output.find("game: --remote-config: " + file.string() + ": "), std::string::npos)
            << refused.output;
        EXPECT_EQ(refused.output.find("summary:"), std::string::npos) << "nothing runs";
    }
}

}  // namespace
