/*
 * Tests an attribution service that records its calls, and the run journal that gathers the
 * records of several services into one JSON document. Calls are made on the service directly or by
 * a component whose start runs when frames are stepped. They are read back as typed entries, as
 * call texts, or through ServiceJournal as a document or a file. A key handed to Start must leave
 * no more than a flag behind, so several tests search the outputs for its text.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/services/AnalyticsService.h"
#include "engine/services/AttributionService.h"
#include "engine/services/MobileAdsService.h"
#include "engine/services/ServiceJournal.h"
#include "support/EngineFixture.h"

namespace {

using engine::AttributionService;
using engine::MediationNetwork;
using engine::ServiceJournal;
using testing_support::TempFolder;

class AttributionServiceTest : public testing_support::EngineTest {
protected:
    AttributionService& service() { return eng().Module<AttributionService>(); }
};

TEST_F(AttributionServiceTest, JournalsEveryCallWithItsFrameAndOnlyWhetherAKeyWasSet) {
    Step(2);
    service().AdRevenueStart();
    service().Start("very-secret");
    Step();
    service().LogAdRevenue("AdMob", MediationNetwork::GoogleAdMob, 0.5, "EUR", {{"country", "EUR"}});
    const auto journal = service().Journal();
    ASSERT_EQ(journal.size(), 3u);
    EXPECT_EQ(journal[0].api, "AdRevenueStart");
    EXPECT_EQ(journal[1].api, "Start");
    EXPECT_TRUE(journal[1].devKeySet);
    // One Step lies between the two calls, so their frames must differ by exactly one.
    EXPECT_EQ(journal[2].frame, journal[1].frame + 1);
    // The report is present on revenue calls; the assertion ends the test before a missing one
    // could be dereferenced.
    ASSERT_TRUE(journal[2].report);
    EXPECT_EQ(journal[2].report->parameters.at("country"), "EUR");
    EXPECT_TRUE(service().hasDevKey());
    // The key must be absent from the argument texts of the calls and from the engine's log, since
    // either could be printed or saved.
    for (auto& c : service().Calls()) EXPECT_EQ(c.arguments.find("very-secret"), std::string::npos) << c.arguments;
    for (auto& line : log().Lines()) EXPECT_EQ(line.text.find("very-secret"), std::string::npos) << line.text;
}

TEST_F(AttributionServiceTest, AnInjectedThrowFailsTheChosenCallOnceAndItStaysJournaled) {
    // The throw is used up by the first matching call, so the second LogAdRevenue goes through
    // without any reset.
    service().ThrowOn("LogAdRevenue");
    EXPECT_THROW(service().LogAdRevenue("AppLovin", MediationNetwork::ApplovinMax, 1.0, "USD", {}), std::runtime_error);
    EXPECT_NO_THROW(service().LogAdRevenue("AppLovin", MediationNetwork::ApplovinMax, 2.0, "USD", {}));
    EXPECT_NO_THROW(service().AdRevenueStart());
    // Both counts are 2, not 1: the call is recorded before it throws, together with its report.
    EXPECT_EQ(service().CallCount("LogAdRevenue"), 2);
    EXPECT_EQ(service().RevenueReports().size(), 2u);
}

TEST_F(AttributionServiceTest, TheClientStartsTheServiceOnceWhenItsSceneStarts) {
    auto* client = engine::GameObject::Create("Attribution")->AddComponent<engine::AttributionClient>();
    client->SetDevKey("k");
    // Adding the component does not start the service yet, which leaves time to set the key before
    // the first frame.
    EXPECT_EQ(service().starts(), 0);
    // Three frames and one start show that the component does not start the service again on later
    // frames.
    Step(3);
    EXPECT_TRUE(client->started());
    EXPECT_EQ(service().starts(), 1);
}

// ---------------------------------------------------------------- the run's service journal

TEST_F(AttributionServiceTest, TheJournalHoldsTheTypedAnalyticsEventsAndTheAttributionCalls) {
    using P = engine::AnalyticsParameter;
    // A frame is stepped first so that the entries below carry frame 1 and not the initial 0.
    Step();
    eng().Module<engine::AnalyticsService>().LogEvent(
        "ad_revenue_sdk", {P::String("ad_format", "Inter"), P::Double("value", 0.25), P::Long("level", 4)});
    service().Start("never-written");
    service().LogAdRevenue("AdMob", MediationNetwork::GoogleAdMob, 0.25, "EUR", {{"country", "EUR"}});
    const nlohmann::json doc = ServiceJournal::Collect(eng());
    ASSERT_TRUE(doc.contains("analytics"));
    ASSERT_EQ(doc["analytics"].size(), 1u);
    const auto& event = doc["analytics"][0];
    EXPECT_EQ(event["name"], "ad_revenue_sdk");
    EXPECT_EQ(event["frame"], 1);
    // Comparing the whole array fixes the order and the type names as well as the values. The
    // number 0.25 has an exact binary form, so the equality needs no tolerance.
    EXPECT_EQ(event["parameters"], nlohmann::json::parse(R"([{"name": "ad_format", "type": "string", "value": "Inter"},
        {"name": "value", "type": "double", "value": 0.25}, {"name": "level", "type": "long", "value": 4}])"));
    // The start entry has a devKeySet flag and no field for the key; any extra field would break
    // this equality.
    EXPECT_EQ(doc["attribution"], nlohmann::json::parse(R"([{"call": "Start", "frame": 1, "devKeySet": true},
        {"call": "LogAdRevenue", "frame": 1, "network": "AdMob", "mediation": "GoogleAdMob", "revenue": 0.25,
         "currency": "EUR", "parameters": {"country": "EUR"}}])"));
    // Dumping the whole document extends the search to every section, not just the attribution
    // one.
    EXPECT_EQ(doc.dump().find("never-written"), std::string::npos);
}

TEST_F(AttributionServiceTest, AStandInTheRunNeverMadeWritesAnEmptySection) {
    const nlohmann::json doc = ServiceJournal::Collect(eng());
    EXPECT_EQ(doc["analytics"], nlohmann::json::array());
    EXPECT_EQ(doc["attribution"], nlohmann::json::array());
    EXPECT_EQ(eng().FindModule<AttributionService>(), nullptr) << "collecting makes no stand-in";
}

TEST_F(AttributionServiceTest, ASectionNameIsTakenOnceAndAStandInsCallsCanFillIt) {
    // Register reports a taken name by returning false and drops the new writer, so the section is
    // still an array below and not the text "other".
    EXPECT_FALSE(ServiceJournal::Register("analytics", [](engine::Engine&) { return nlohmann::json("other"); }));
    EXPECT_TRUE(ServiceJournal::Collect(eng())["analytics"].is_array()) << "the first writer stays";
    auto& ads = eng().Module<engine::MobileAdsService>();
    ads.SetCcpaStatus("A", true);
    const nlohmann::json calls = ServiceJournal::CallsOf(ads);
    // CallsOf works from the service's general call list, where the arguments are one joined text,
    // "A, true", and not separate typed fields.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0]["call"], "SetCcpaStatus");
    EXPECT_EQ(calls[0]["arguments"], "A, true");
    EXPECT_EQ(calls[0]["mainThread"], true);
}

TEST_F(AttributionServiceTest, TheFileIsReplacedWholeAndAnUnwritablePathIsAnError) {
    TempFolder dir;
    const auto file = dir.path() / "journal.json";
    // The temporary stream closes at the end of this statement, so the old content is on disk
    // before the journal is written over it.
    std::ofstream(file) << "old";
    service().AdRevenueStart();
    std::string error;
    ASSERT_TRUE(ServiceJournal::WriteFile(eng(), file, error)) << error;
    std::stringstream text;
    text << std::ifstream(file).rdbuf();
    // Had the journal been appended, the text would begin with "old" and this parse would throw.
    const nlohmann::json doc = nlohmann::json::parse(text.str());
    EXPECT_EQ(doc["attribution"][0]["call"], "AdRevenueStart");

    // The parent folder does not exist and WriteFile does not create it, so the write fails and
    // the error has to name the full path.
    const auto missing = dir.path() / "no-such-folder" / "journal.json";
    EXPECT_FALSE(ServiceJournal::WriteFile(eng(), missing, error));
    EXPECT_NE(error.find(missing.string()), std::string::npos) << error;
}

}  // namespace
