/*
 * Runs the game executable with scripted services and judges consent and update behaviour from
 * outside, by exit code, log text and a JSON journal of service calls. Each scripted run gets its
 * own temporary folder for game data and journal. The journal is read only after an exit code of
 * 0, so the tests assert on that code before they look inside. The platform argument decides
 * whether an update is checked for, while the consent check runs on both platforms.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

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

// The result of one run; journal stays null when the game did not exit with 0.
struct ScriptedRun {
    GameRun game;
    nlohmann::json journal;
};

// The text in more is appended as it stands, so it must begin with a space and quote any path it
// holds. At 60 frames a second, 900 frames give the services 15 seconds of game time to answer.
ScriptedRun RunScripted(const TempFolder& dir, const std::string& script, const std::string& more) {
    const auto journal = dir.path() / "journal.json";
    ScriptedRun r;
    r.game = RunGame("--headless --frames 900 --data-dir " + Quote((dir.path() / "data").string()) + " --service-script " +
                     Quote(script) + " --service-journal " + Quote(journal.string()) + more);
    // A refused start may leave no journal behind; skipping the read lets the caller's exit code
    // check report the game's output instead.
    if (r.game.exitCode == 0) r.journal = testing_support::ReadJsonFile(journal);
    return r;
}

// Reduces a journal section to its call names, in order, so that a whole sequence can be compared
// at once.
std::vector<std::string> Calls(const nlohmann::json& section) {
    std::vector<std::string> out;
    for (auto& c : section) out.push_back(c["call"]);
    return out;
}

// The lines of `output` that start with `prefix`, in order.
std::vector<std::string> LinesFrom(const std::string& output, const std::string& prefix) {
    std::vector<std::string> out;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        const size_t at = line.find(prefix);
        // The prefix may sit anywhere in the line and the text before it is dropped: "info: [A] x"
        // with the prefix "[A]" gives "[A] x".
        if (at != std::string::npos) out.push_back(line.substr(at));
    }
    return out;
}

TEST(ConsentUpdateRun, OnAndroidTheConsentFormIsAnsweredAndTheFlexibleUpdateDownloads) {
    TempFolder dir;
    const ScriptedRun r = RunScripted(dir, DataFile("consent-update.json"), " --platform android");
    ASSERT_EQ(r.game.exitCode, 0) << r.game.output;
    EXPECT_EQ(CountOccurrences(r.game.output, "[Pelmar3rdLib]==>Call load consen"), 1) << r.game.output;

    const nlohmann::json& consent = r.journal["consent"];
    EXPECT_EQ(Calls(consent), (std::vector<std::string>{"Update", "Updated", "LoadForm", "FormLoaded", "Show", "Choice",
                                                        "Dismissed"}));
    EXPECT_EQ(consent[0]["debugGeography"], "EEA");
    EXPECT_EQ(consent[0]["underAge"], false);
    // Index 5 is the Choice entry of the sequence checked above.
    EXPECT_EQ(consent[5]["choice"], "deny");
    // The bridge makes the update client while it starts, in the frame the consent check joins.
    const nlohmann::json& update = r.journal["update"];
    EXPECT_EQ(update["clientsMade"], 1);
    ASSERT_EQ(update["calls"][0]["call"], "ClientMade");
    const int bridgeFrame = update["calls"][0]["frame"];
    EXPECT_EQ(consent[0]["frame"].get<int>() - bridgeFrame, 6) << "100 ms at 60 frames a second";

    // The prefix ends in a space, which leaves out lines such as "==>Call load consen" that have
    // none.
    const std::vector<std::string> lines = LinesFrom(r.game.output, "[Pelmar3rdLib]==> ");
    std::vector<std::string> updateLines;
    // The second pattern is needed for lines such as "Flexible Update 25%", which hold no
    // lower-case "update".
    for (auto& l : lines)
        if (l.find("update") != std::string::npos || l.find("Update ") != std::string::npos) updateLines.push_back(l);
    EXPECT_EQ(updateLines, (std::vector<std::string>{
                               "[Pelmar3rdLib]==> Start check update", "[Pelmar3rdLib]==> Get update Info success",
                               "[Pelmar3rdLib]==> Start Flexible Update ", "[Pelmar3rdLib]==> Flexible Update 0%",
                               "[Pelmar3rdLib]==> Flexible Update 25%", "[Pelmar3rdLib]==> Flexible Update 50%",
                               "[Pelmar3rdLib]==> Flexible Update 75%"}));
    // The logged progress ends at 75%, so completion is taken from the journal.
    EXPECT_EQ(Calls(update["calls"]).back(), "UpdateDone");
}

TEST(ConsentUpdateRun, OnTheDesktopNothingIsCheckedForAnUpdate) {
    TempFolder dir;
    // The same script as in the Android run, with no platform argument, so the platform is the
    // only difference.
    const ScriptedRun r = RunScripted(dir, DataFile("consent-update.json"), "");
    ASSERT_EQ(r.game.exitCode, 0) << r.game.output;
    EXPECT_EQ(r.game.output.find("Start check update"), std::string::npos);
    // Comparing the whole object also shows that the section is written when no client was made.
    EXPECT_EQ(r.journal["update"], nlohmann::json::parse(R"({"clientsMade": 0, "calls": []})"));
    EXPECT_EQ(Calls(r.journal["consent"]).back(), "Dismissed") << "the consent check runs everywhere";
}

TEST(ConsentUpdateRun, AConsentUpdateErrorIsLoggedAndNothingIsLoaded) {
    TempFolder dir;
    const auto script = dir.path() / "error.json";
    // A form is available and consent is required, so the update error is the one thing that keeps
    // the form from loading.
    std::ofstream(script) << R"({"consent": {"updateError": "no network", "formAvailable": true, "status": "Required"}})";
    const ScriptedRun r = RunScripted(dir, script.string(), " --platform android");
    ASSERT_EQ(r.game.exitCode, 0) << r.game.output;
    EXPECT_EQ(CountOccurrences(r.game.output, "[Pelmar3rdLib]==>GDPR OnConsentInfoUpdated Error: no network"), 1)
        << r.game.output;
    EXPECT_EQ(r.game.output.find("Call load consen"), std::string::npos);
    // "Updated" marks the arrival of the answer, not its success, so it appears after an error
    // too.
    EXPECT_EQ(Calls(r.journal["consent"]), (std::vector<std::string>{"Update", "Updated"}));
}

TEST(ConsentUpdateRun, AnUnknownPlatformStopsTheStart) {
    const GameRun r = RunGame("--headless --frames 1 --platform console");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.output.find("--platform is android or desktop, not 'console'"), std::string::npos) << r.output;
}

}  // namespace
