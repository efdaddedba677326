/*
 * Plays the sample scene as a headless run of the game with scripted input and scripted ads of the
 * first network, then judges it by its printed output and its service journal. The output gives
 * the order of events, such as module start-up and a reload after a close; the journal gives the
 * counts of analytics events and network calls, and the times between loads.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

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

// Offset of the first match at or after the given one, or npos; comparing offsets compares the
// order in which lines were printed.
size_t At(const GameRun& r, const std::string& line, size_t from = 0) { return r.output.find(line, from); }

// The sample scene on the first network: a rewarded unit whose first load finds no fill, an
// interstitial shown with the default script, and two rewarded shows, the first left early.
TEST(FirstNetworkFullScreenRun, TheSampleSceneServesScriptedFullScreenAds) {
    TempFolder dir;
    const auto journalFile = dir.path() / "journal.json";
    GameRun r = RunGame("--headless --scene SampleScene --ad-network Admob --frames 2400 --data-dir " +
                        Quote((dir.path() / "data").string()) + " --input " + Quote(DataFile("sample-fullscreen.json")) +
                        " --service-script " + Quote(DataFile("admob-fullscreen.json")) + " --service-journal " +
                        Quote(journalFile.string()));
    ASSERT_EQ(r.exitCode, 0) << r.output;

    const size_t aoa = At(r, "[Pelmar3rdLib] ==> Add ad unit QUAV.AdUnitModuleAoa_Admob of object AoaModule");
    const size_t inter = At(r, "[Pelmar3rdLib] ==> Add ad unit QUAV.AdUnitModuleInter_Admob of object InterModule");
    const size_t reward = At(r, "[Pelmar3rdLib] ==> Add ad unit QUAV.AdUnitModuleReward_Admob of object RewardModule");
    ASSERT_NE(aoa, std::string::npos) << r.output;
    EXPECT_LT(aoa, inter);
    EXPECT_LT(inter, reward);
    // npos is the largest size_t, so the comparison above would pass with this line absent; it
    // needs its own check.
    ASSERT_NE(reward, std::string::npos);
    EXPECT_NE(At(r, "[Pelmar3rdLib]==>Load ad Reward  failed, code: 3 <=="), std::string::npos);

    const size_t shown = At(r, "[Pelmar3rdLib]==>Show ad Inter  success! <==");
    // Searched from the show onwards, and the reload below from the close, so an earlier line of
    // the same text cannot count.
    const size_t closed = At(r, "[Pelmar3rdLib]==> ad Inter - ID:inter-0 close! <==", shown);
    ASSERT_NE(shown, std::string::npos);
    ASSERT_NE(closed, std::string::npos);
    EXPECT_NE(At(r, "[Pelmar3rdLib]==> Start load Inter ID:inter-0 <==", closed), std::string::npos);
    EXPECT_EQ(CountOccurrences(r.output, "[Pelmar3rdLib]==>Show ad Reward  success! <=="), 2);

    const nlohmann::json journal = testing_support::ReadJsonFile(journalFile);
    int complete = 0, checks = 0, impressions = 0;
    for (const auto& e : journal["analytics"]) {
        // Each comparison adds 1 when true, so the sums are numbers of events by name.
        complete += e["name"] == "ads_Reward_complete";
        checks += e["name"] == "CHECK_REV";
        impressions += e["name"] == "ad_impression";
    }
    EXPECT_EQ(complete, 1) << "the first rewarded ad closed before its reward";
    // One interstitial and two rewarded ads make three; the rewarded ad left early is paid as
    // well, though it gives no reward.
    EXPECT_EQ(checks, 3) << "one per paid ad";
    EXPECT_EQ(impressions, 3);

    std::vector<double> rewardLoads;
    int shows = 0, rewards = 0;
    for (const auto& c : journal["admob"]) {
        if (c["call"] == "LoadAd" && c["arguments"] == "Rewarded reward-0") rewardLoads.push_back(c["time"]);
        shows += c["call"] == "ShowAd";
        rewards += c["call"] == "Reward";
    }
    EXPECT_EQ(shows, 3);
    EXPECT_EQ(rewards, 1);
    // At least two, as later loads of the unit may follow its shows; only the first load and its
    // retry are measured.
    ASSERT_GE(rewardLoads.size(), 2u);
    // The retry waits its 2 s; the failure reaches the module through the one-job-a-frame queue, behind
    // the start-up jobs of the modules made after it, so it may start a few frames later.
    const double gap = rewardLoads[1] - rewardLoads[0];
    // The tiny allowance takes up rounding in the journal's times. The upper bound adds 8 frames
    // of 1/60 s, about 2.133 s in all.
    EXPECT_GE(gap, 2.0 - 1e-6) << "the retry after the scripted no-fill";
    EXPECT_LE(gap, 2.0 + 8 / 60.0) << "the retry after the scripted no-fill";
}

}  // namespace
