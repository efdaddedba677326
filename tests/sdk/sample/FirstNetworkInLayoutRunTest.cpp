/*
 * Plays the sample scene as a headless run with scripted input and in-layout ads of the first
 * network, then reads the result from the printed output and the service journal. The output
 * proves that the modules started and how each first load ended. The journal's network calls are
 * filtered by unit to get the banner's shows and hides and the MREC's load times, and its
 * analytics list is walked in order to place the payment after the show.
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

// The sample scene's in-layout units on the first network: the banner loads hidden, is shown,
// clicked and hidden; the MREC's first load finds no fill and its retry loads; the MREC is
// shown and its ad pays.
TEST(FirstNetworkInLayoutRun, TheSampleSceneServesScriptedBannersAndMrecs) {
    TempFolder dir;
    const auto journalFile = dir.path() / "journal.json";
    GameRun r = RunGame("--headless --scene SampleScene --ad-network Admob --frames 2400 --data-dir " +
                        Quote((dir.path() / "data").string()) + " --input " + Quote(DataFile("sample-inlayout.json")) +
                        " --service-script " + Quote(DataFile("admob-inlayout.json")) + " --service-journal " +
                        Quote(journalFile.string()));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    for (const char* module : {"Banner_Admob of object BannerModule", "MRecs_Admob of object MRecsModule",
                               "Collapse_Admob of object CollapseModule"})
        EXPECT_NE(r.output.find(std::string("[Pelmar3rdLib] ==> Add ad unit QUAV.AdUnitModule") + module),
                  std::string::npos)
            << module;
    const size_t start = r.output.find("[Pelmar3rdLib]==> Start load Banner ID:banner-0 <==");
    ASSERT_NE(start, std::string::npos) << r.output;
    // Looked for after the start of the load, so the answer must follow the request.
    EXPECT_NE(r.output.find("[Pelmar3rdLib]==>Load ad Banner  loaded ", start), std::string::npos);
    EXPECT_EQ(CountOccurrences(r.output, "[Pelmar3rdLib]==>Load ad MRecs  failed, code: 3 <=="), 1);
    EXPECT_EQ(CountOccurrences(r.output, "[Pelmar3rdLib]==>Load ad MRecs  loaded "), 1);

    const nlohmann::json journal = testing_support::ReadJsonFile(journalFile);
    int bannerViews = 0;
    std::vector<std::pair<std::string, double>> bannerVisibility;
    std::vector<double> mrecLoads;
    for (const auto& c : journal["admob"]) {
        const std::string call = c["call"], args = c["arguments"];
        // The arguments begin with the unit's ID; searching backwards from position 0 can match
        // only there, which makes this a prefix test. The space after the ID keeps out longer IDs
        // with the same beginning.
        const bool banner = args.rfind("banner-0 ", 0) == 0;
        if (call == "CreateBannerView" && banner) ++bannerViews;
        if ((call == "ShowBannerView" || call == "HideBannerView") && banner)
            bannerVisibility.emplace_back(call, c["time"].get<double>());
        if (call == "LoadBannerView" && args.rfind("mrecs-0 ", 0) == 0) mrecLoads.push_back(c["time"]);
    }
    EXPECT_EQ(bannerViews, 1) << "one view for the unit";
    // Hidden at its load (not shown by default), shown at 5 s, hidden at 10 s.
    ASSERT_EQ(bannerVisibility.size(), 3u);
    // The banner is hidden once by its own load, before any input; the other two calls are the
    // answers to the scripted show and hide.
    EXPECT_EQ(bannerVisibility[0].first, "HideBannerView");
    EXPECT_EQ(bannerVisibility[1].first, "ShowBannerView");
    EXPECT_NEAR(bannerVisibility[1].second, 5.0, 0.1);
    EXPECT_EQ(bannerVisibility[2].first, "HideBannerView");
    EXPECT_NEAR(bannerVisibility[2].second, 10.0, 0.1);
    // Exactly two: the load without fill and its retry. The retry succeeds, and no further load
    // may follow in this run.
    ASSERT_EQ(mrecLoads.size(), 2u);
    // The 2 s wait, after the frames the retry job waits its turn in the main-thread queue.
    EXPECT_GE(mrecLoads[1] - mrecLoads[0], 2.0);
    // 0.25 s above the wait leaves room for the queued frames but not for a second wait of 2 s.
    EXPECT_LT(mrecLoads[1] - mrecLoads[0], 2.25);

    // shows holds the place of the first MREC show in the analytics list and is -1 until one is
    // found; index is the place of the event in hand.
    int shows = -1, checks = 0, clicks = 0, index = 0;
    for (const auto& e : journal["analytics"]) {
        if (e["name"] == "ads_MRecs_show" && shows < 0) shows = index;
        clicks += e["name"] == "ads_Banner_click";
        if (e["name"] == "CHECK_REV") {
            ++checks;
            EXPECT_GT(index, shows) << "the MREC's ad pays after its show";
            // The parameters are a list of name and value pairs, so the amount is found by its
            // name and not by its place.
            for (const auto& p : e["parameters"]) {
                if (p["name"] == "value") {
                    EXPECT_DOUBLE_EQ(p["value"].get<double>(), 0.0042);
                }
            }
        }
        ++index;
    }
    // Still -1 if the journal has no MREC show at all, in which case the order check above would
    // have had nothing to compare with.
    EXPECT_GE(shows, 0);
    // The MREC is the only paid ad of the run; the banner's click is counted but brings no second
    // check.
    EXPECT_EQ(checks, 1);
    EXPECT_EQ(clicks, 1) << "the scripted click of the shown banner";
}

}  // namespace
