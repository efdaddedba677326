/*
 * Plays the sample scene headless with a service script that refuses one price registration, then
 * checks the outcome twice. The log text shows the order of the load, the refusal, the second load
 * and the filled view. The service journal, written by the same run, shows the exact sequence of
 * load and asset calls. The exit code is checked first, since neither source means much after a
 * failed run.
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

// The sample scene on the first network: the native unit's first ad has its price registration
// refused, so a second ad is asked for at once and fills the view.
TEST(FirstNetworkNativeRun, ARefusedRegistrationBringsASecondAdThatFillsTheView) {
    TempFolder dir;
    const auto journalFile = dir.path() / "journal.json";
    GameRun r = RunGame("--headless --scene SampleScene --ad-network Admob --frames 600 --data-dir " +
                        Quote((dir.path() / "data").string()) + " --service-script " +
                        Quote(DataFile("admob-native.json")) + " --service-journal " + Quote(journalFile.string()));
    ASSERT_EQ(r.exitCode, 0) << r.output;

    const std::string start = "[Pelmar3rdLib]===>Start load Native native-0 <====";
    // Each search starts at the previous hit, so the four positions also prove the order. A miss
    // carries npos into the next search, which then misses too.
    const size_t first = r.output.find(start);
    const size_t refused = r.output.find("[Pelmar3rdLib]===> Native Ad register price text error!<====", first);
    const size_t second = r.output.find(start, refused);
    const size_t success = r.output.find("[Pelmar3rdLib]===> Native native-0 create object success!.", second);
    ASSERT_NE(first, std::string::npos) << r.output;
    EXPECT_NE(r.output.find("[Pelmar3rdLib]===> Native ad loaded.", first), std::string::npos);
    ASSERT_NE(refused, std::string::npos);
    ASSERT_NE(second, std::string::npos);
    EXPECT_NE(success, std::string::npos);
    EXPECT_EQ(CountOccurrences(r.output, start), 2);

    const nlohmann::json journal = testing_support::ReadJsonFile(journalFile);
    std::vector<std::string> calls;
    for (const auto& c : journal["admob"]) {
        const std::string call = c["call"];
        // Other journaled calls are skipped, so they may come and go without changing the expected
        // list.
        if (call != "LoadNativeAd" && call != "RegisterNativeAsset") continue;
        std::string args = c["arguments"];
        // "native-0 #1 Price adPrice refused" -> "#1 Price refused"
        std::istringstream words(args);
        // A registration that went through has four words, so verdict stays empty and the entry
        // becomes "#1 Icon" with nothing after it.
        std::string unit, serial, element, objects, verdict;
        words >> unit >> serial >> element >> objects >> verdict;
        calls.push_back(call == "LoadNativeAd" ? "load" : serial + " " + element + (verdict.empty() ? "" : " " + verdict));
        EXPECT_TRUE(c["mainThread"].get<bool>()) << args;
    }
    // The first ad stops at its refused price and so has no "#1 Store". The second ad goes through
    // the same order and reaches Store.
    const std::vector<std::string> expected = {
        "load",         "#1 Images",       "#1 Icon",       "#1 Headline", "#1 AdChoicesLogo", "#1 CallToAction",
        "#1 Advertiser", "#1 Body",        "#1 Price refused", "load",     "#2 Images",        "#2 Icon",
        "#2 Headline",  "#2 AdChoicesLogo", "#2 CallToAction", "#2 Advertiser", "#2 Body",       "#2 Price",
        "#2 Store"};
    EXPECT_EQ(calls, expected);
}

}  // namespace
