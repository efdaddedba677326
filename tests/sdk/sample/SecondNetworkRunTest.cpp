/*
 * Plays the sample scene on the second network with scripted clicks and scripted ad results, then
 * compares the log with the service journal. The good run covers a failed interstitial load and
 * its retry, shown ads with and without a reward, revenue checks and the state of the banner. A
 * second test feeds faulty unit scripts and expects a refused start whose message gives the full
 * path of the bad key.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "support/EngineFixture.h"
#include "support/GameRun.h"
#include "support/SdkRun.h"

namespace {

using testing_support::CountOccurrences;
using testing_support::GameRun;
using testing_support::Quote;
using testing_support::RunGame;
using testing_support::TempFolder;

const auto DataFile = testing_support::SdkDataFile;

// The sample scene on the second network: a scripted no-fill of the interstitial, an
// interstitial shown, two rewarded ads (the first closed without its reward) and the banner.
TEST(SecondNetworkRun, TheSampleSceneShowsEveryFullScreenFormatAndTheBanner) {
    TempFolder dir;
    const std::filesystem::path journal = dir.path() / "journal.json";
    GameRun r = RunGame("--headless --scene SampleScene --ad-network Max --frames 2400 --data-dir " +
                        Quote((dir.path() / "data").string()) + " --input " + Quote(DataFile("sample-max.json")) +
                        " --service-script " + Quote(DataFile("max.json")) + " --service-journal " +
                        Quote(journal.string()));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    for (const char* line : {"==> [Pelmar3rdLib] Ad Inter init! <==", "==> [Pelmar3rdLib] Ad Aoa init! <==",
                             "==> [Pelmar3rdLib] Ad Reward init! <==", "[Pelmar3rdLib]==> Init Banner!!! <==",
                             " [Pelmar3rdLib] ==> Init MRecs! <==",
                             "[Pelmar3rdLib]==> Interstitial failed to load with error code: NoFill <==",
                             "[Pelmar3rdLib]==> Interstitial show! <==",
                             "[Pelmar3rdLib][Pelmar3rdLib]==> Interstitial dismissed <==",
                             " [Pelmar3rdLib] ==> Banner ad loaded banner-0 <=="})
        EXPECT_GE(CountOccurrences(r.output, line), 1) << line;
    // Exactly one, although two rewarded ads are shown: the one closed early must not give a
    // reward.
    EXPECT_EQ(CountOccurrences(r.output, " [Pelmar3rdLib] ==> Reward ad reward-0 rewarded!!! <=="), 1);

    std::ifstream in(journal);
    ASSERT_TRUE(in) << journal;
    const nlohmann::json j = nlohmann::json::parse(in);
    // Both counters run over the same analytics list. They differ because a rewarded ad closed
    // early is still paid for, but sends no complete event.
    int completes = 0, checks = 0;
    for (auto& e : j["analytics"]) {
        completes += e["name"] == "ads_Reward_complete" ? 1 : 0;
        checks += e["name"] == "CHECK_REV" ? 1 : 0;
    }
    EXPECT_EQ(completes, 1);
    // One revenue check per paid ad: the interstitial and both rewarded ads.
    EXPECT_EQ(checks, 3);
    // Ties the journal to the log: each paid callback that logs its line must have led to one
    // check event.
    EXPECT_EQ(checks, CountOccurrences(r.output, "Function paid: [OnMaxPaid]"));
    // The failed load is retried 2 s (about 120 frames) later.
    std::vector<int64_t> interLoads;
    // Only interstitial loads are kept, in call order, so entry 0 is the scripted no-fill and
    // entry 1 its retry.
    for (auto& c : j["max"]["calls"])
        if (c["call"] == "LoadInterstitial") interLoads.push_back(c["frame"].get<int64_t>());
    // Guards the two indexes below, as a retry that never came would leave one entry.
    ASSERT_GE(interLoads.size(), 2u);
    // The tolerance of 4 frames accepts gaps from 116 to 124.
    EXPECT_NEAR(static_cast<double>(interLoads[1] - interLoads[0]), 120.0, 4.0);
    // The journal is const, so the lookup cannot insert a missing key: the banner's entry has to
    // be there.
    const nlohmann::json& banner = j["max"]["banners"]["banner-0"];
    EXPECT_EQ(banner["visible"], true) << banner;
    EXPECT_EQ(banner["autoRefresh"], true) << banner;  // the sample scene registers no banner capping
}

TEST(SecondNetworkRun, ABadUnitScriptStopsTheStartNamingTheKey) {
    TempFolder dir;
    struct Case {
        const char* script;
        // Path of the offending key, with zero-based indexes. In the second case,
        // fail[2].responses[0].state is the state of the first response in the third entry of the
        // fail list.
        const char* named;
    };
    const Case cases[] = {
        {R"({"max": {"units": {"inter-0": {"loads": [{"fail": ["Broken", "x"]}]}}}})", "max.units.inter-0.loads[0].fail[0]"},
        {R"({"max": {"units": {"b": {"loads": [{"fail": ["NoFill", "x", {"responses": [{"state": "Odd"}]}]}]}}}})",
         "max.units.b.loads[0].fail[2].responses[0].state"},
        {R"({"max": {"units": {"b": {"loads": ["neither"]}}}})", "max.units.b.loads[0]"},
        {R"({"max": {"refreshSeconds": 0}})", "max.refreshSeconds"},
    };
    for (const Case& c : cases) {
        // The cases share one folder, so each one overwrites the script of the case before it.
        const auto path = dir.path() / "services.json";
        // The temporary stream closes at the end of this statement, so the script is complete on
        // disk before the game starts.
        std::ofstream(path) << c.script;
        GameRun r = RunGame("--headless --scene SampleScene --ad-network Max --frames 5 --data-dir " +
                            Quote((dir.path() / "data").string()) + " --service-script " + Quote(path.string()));
        EXPECT_EQ(r.exitCode, 2) << c.script << "\n" << r.output;
        EXPECT_NE(r.output.find(c.named), std::string::npos) << c.script << "\n" << r.output;
    }
}

}  // namespace
