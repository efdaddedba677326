/*
 * Plays the game headless with a service journal and checks what the run leaves in it. Two
 * launches share one data folder, so the second counts as a returning player and asks for the
 * app-open ad that the first leaves out. The log gives the order of the remote fetch and the first
 * sent event, while the journal gives the events, their parameters and the attribution calls.
 * Journal options that cannot be honoured are tested through their exit codes and messages.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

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

// The data folder depends on dir alone. Runs with the same dir therefore share saved state, while
// each writes the journal it is given.
GameRun RunWithJournal(const TempFolder& dir, const std::filesystem::path& journal) {
    return RunGame("--headless --frames 1200 --data-dir " + Quote((dir.path() / "data").string()) + " --service-journal " +
                   Quote(journal.string()));
}

nlohmann::json ReadJournal(const std::filesystem::path& file) {
    return testing_support::ReadJsonFile(file);
}

// The ads_Aoa_* events of the journal's analytics section.
std::vector<nlohmann::json> AppOpenEvents(const nlohmann::json& journal, const std::string& name) {
    std::vector<nlohmann::json> out;
    // Matches the full event name handed in, not a prefix, and keeps the journal's order.
    for (auto& e : journal["analytics"])
        if (e["name"] == name) out.push_back(e);
    return out;
}

TEST(ServiceJournalRun, TwoRunsJournalTheAppOpenEventsAndTheAttributionStarts) {
    TempFolder dir;
    const auto first = dir.path() / "first.json";
    GameRun r = RunWithJournal(dir, first);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_GE(CountOccurrences(r.output, "[Pelmar3rdLib]==> LogEvent ads_Aoa_loaded <=="), 1) << r.output;
    // Sent only once the remote fetch is done.
    const size_t fetched = r.output.find("Remote data loaded and ready");
    // This longer line is logged when the event is really sent, with its key and value. The
    // shorter one checked above does not prove that.
    const size_t sent = r.output.find("LogEvent ads_Aoa_loaded- Key = value -  Value =1");
    ASSERT_NE(fetched, std::string::npos);
    ASSERT_NE(sent, std::string::npos);
    // Both positions were asserted first, because npos is the largest value and would make a
    // missing send look late enough.
    EXPECT_LT(fetched, sent);

    const nlohmann::json journal = ReadJournal(first);
    const auto loaded = AppOpenEvents(journal, "ads_Aoa_loaded");
    // Guards the reads of the first event below.
    ASSERT_FALSE(loaded.empty());
    EXPECT_EQ(loaded[0]["parameters"], nlohmann::json::parse(R"([{"name": "value", "type": "string", "value": "1"}])"));
    EXPECT_GT(loaded[0]["frame"].get<int>(), 0);
    // The component's start (without its key) and the revenue module's two starts.
    std::vector<std::string> calls;
    for (auto& c : journal["attribution"]) calls.push_back(c["call"]);
    EXPECT_EQ(calls, (std::vector<std::string>{"AdRevenueStart", "Start", "AdRevenueStart"}));
    for (auto& c : journal["attribution"])
        if (c["call"] == "Start") { EXPECT_EQ(c["devKeySet"], false); }
    EXPECT_TRUE(AppOpenEvents(journal, "ads_Aoa_show").empty() && AppOpenEvents(journal, "ads_Aoa_fail").empty())
        << "the first launch asks for no app-open ad";

    // From the second launch on, the loading scene asks for the app-open ad.
    const auto second = dir.path() / "second.json";
    // Same dir as before, so this run finds the data of the first launch. With a new folder it
    // would be a first launch again.
    r = RunWithJournal(dir, second);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const nlohmann::json again = ReadJournal(second);
    const auto shown = AppOpenEvents(again, "ads_Aoa_show");
    const auto failed = AppOpenEvents(again, "ads_Aoa_fail");
    // Whether the ad is ready in time may vary, so either a show or a fail is accepted, but just
    // one of them and not both.
    ASSERT_EQ(shown.size() + failed.size(), 1u) << again["analytics"].dump();
    if (!failed.empty()) {
        EXPECT_EQ(failed[0]["parameters"][0]["name"], "errormsg");
    }
}

TEST(ServiceJournalRun, AJournalThatCannotBeWrittenFailsTheRunNamingTheFile) {
    TempFolder dir;
    // The parent folder does not exist, so the file cannot be opened for writing.
    const auto file = dir.path() / "missing-folder" / "journal.json";
    GameRun r = RunGame("--headless --frames 5 --data-dir " + Quote((dir.path() / "data").string()) + " --service-journal " +
                        Quote(file.string()));
    // Exit code 1 stands for a run that played but could not deliver its journal. A wrong command
    // line, as below, gives 2.
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("--service-journal: " + file.string()), std::string::npos) << r.output;
    EXPECT_FALSE(r.Summary().empty()) << "the run itself went through";

    // The option comes last on the line, so nothing follows that could be taken for its value.
    r = RunGame("--headless --frames 5 --service-journal");
    EXPECT_EQ(r.exitCode, 2) << r.output;
    EXPECT_NE(r.output.find("option --service-journal needs a value"), std::string::npos) << r.output;
}

}  // namespace
