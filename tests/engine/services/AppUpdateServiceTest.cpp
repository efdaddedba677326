/*
 * Drives an app update service through clients that ask for update information and start updates,
 * with the answers set by a script. The script is given either as a struct or as JSON, and must be
 * in place before the client makes the call it should shape. Requests then progress as the fixture
 * steps frames, and the tests poll them for completion and progress. The service also records the
 * calls, which the last test reads as a section of the run's journal.
 */
#include "engine/services/AppUpdateService.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/services/ServiceJournal.h"
#include "engine/services/ServiceScript.h"
#include "support/EngineFixture.h"

namespace {

using engine::AppUpdateClient;
using engine::AppUpdateError;
using engine::AppUpdateOptions;
using engine::AppUpdateScript;
using engine::AppUpdateService;
using engine::UpdateAvailability;

class AppUpdateServiceTest : public testing_support::EngineTest {
protected:
    AppUpdateService& service() { return eng().Module<AppUpdateService>(); }
    // The fault text lands in a member, so a test can print it when a script is unexpectedly
    // refused, or compare it when refusal is the point.
    bool Apply(const std::string& json) { return engine::ServiceScript::ApplyText(eng(), json, "services.json", error_); }
    // The flags are in the order immediate, flexible; swapping them would turn a refused request
    // into an allowed one.
    static engine::AppUpdateInfo Offered(bool immediate, bool flexible) {
        return {UpdateAvailability::UpdateAvailable, immediate, flexible};
    }
    std::string error_;
};

TEST_F(AppUpdateServiceTest, ClientsAreCountedAndTheInformationIsDoneAfterItsLatency) {
    AppUpdateScript script;
    // The two waits below sit around this value: after 0.25 seconds the operation is still open,
    // after 0.35 it is done.
    script.latency = 0.3;
    script.error = AppUpdateError::Unspecified;
    script.successful = false;
    script.availability = UpdateAvailability::UpdateAvailable;
    script.flexibleAllowed = true;
    service().SetScript(script);
    EXPECT_EQ(service().clientsMade(), 0);
    AppUpdateClient client(eng());
    AppUpdateClient other(eng());
    EXPECT_EQ(service().clientsMade(), 2);

    auto operation = client.GetAppUpdateInfo();
    StepSeconds(0.25f);
    EXPECT_FALSE(operation->IsDone());
    StepSeconds(0.1f);
    ASSERT_TRUE(operation->IsDone());
    // Success, error and result are scripted independently: the failed operation still hands out
    // the availability and the allowed types.
    EXPECT_FALSE(operation->IsSuccessful());
    EXPECT_EQ(operation->Error(), AppUpdateError::Unspecified);
    EXPECT_EQ(operation->GetResult().availability, UpdateAvailability::UpdateAvailable);
    EXPECT_FALSE(operation->GetResult().IsUpdateTypeAllowed(AppUpdateOptions::Immediate()));
    EXPECT_TRUE(operation->GetResult().IsUpdateTypeAllowed(AppUpdateOptions::Flexible()));
    // The answer has an entry of its own, separate from the request, written when the latency has
    // run out.
    EXPECT_EQ(service().Apis(), (std::vector<std::string>{"ClientMade", "ClientMade", "GetAppUpdateInfo", "InfoAnswered"}));
}

TEST_F(AppUpdateServiceTest, ADownloadAdvancesOneStepAFrameAndIsDoneAtTheEnd) {
    // With a step of 0.4 the progress goes 0, 0.4, 0.8, and the next step would give 1.2, so it is
    // held at 1.
    ASSERT_TRUE(Apply(R"({"update": {"progressStep": 0.4}})")) << error_;
    AppUpdateClient client(eng());
    auto request = client.StartUpdate(Offered(false, true), AppUpdateOptions::Flexible());
    std::vector<float> seen;
    for (int i = 0; i < 5; ++i) {
        // Sampling before the step puts the starting 0 into the list; the fifth sample shows that
        // the value stays at 1.
        seen.push_back(request->DownloadProgress());
        Step();
    }
    EXPECT_EQ(seen, (std::vector<float>{0.f, 0.4f, 0.8f, 1.f, 1.f}));
    EXPECT_TRUE(request->IsDone());
}

TEST_F(AppUpdateServiceTest, TheImmediateFlowEndsAtOnceWhenTheUserDeclines) {
    struct Case {
        const char* answer;
        int framesToDone;
        float progress;
    };
    // A decline finishes in one frame with nothing downloaded. An accepted update has to run to
    // full progress, which takes four frames because the script leaves the progress step at its
    // default.
    for (const Case c : {Case{"decline", 1, 0.f}, Case{"accept", 4, 1.f}}) {
        SCOPED_TRACE(c.answer);
        ASSERT_TRUE(Apply(std::string(R"({"update": {"immediateAnswer": ")") + c.answer + "\"}}")) << error_;
        AppUpdateClient client(eng());
        auto request = client.StartUpdate(Offered(true, true), AppUpdateOptions::Immediate());
        int frames = 0;
        // The cap turns a request that never finishes into a failed frame count instead of an
        // endless loop.
        while (!request->IsDone() && frames < 100) {
            Step();
            ++frames;
        }
        EXPECT_EQ(frames, c.framesToDone);
        EXPECT_EQ(request->DownloadProgress(), c.progress);
    }
}

TEST_F(AppUpdateServiceTest, AnUpdateTheStoreDidNotOfferIsRefusedAtOnce) {
    AppUpdateClient client(eng());
    // The offer allows the flexible type alone, and the immediate one is requested. No frame is
    // stepped before the checks, so the refusal has to be settled inside StartUpdate.
    auto request = client.StartUpdate(Offered(false, true), AppUpdateOptions::Immediate());
    EXPECT_TRUE(request->IsDone());
    EXPECT_EQ(request->DownloadProgress(), 0.f);
    // IsDone is true for a refused request as well, so the journal entry is what tells a refusal
    // from a finished update.
    EXPECT_EQ(service().Apis().back(), "Refused");
}

TEST_F(AppUpdateServiceTest, EveryScriptKeyIsReadAndFaultsNameTheKey) {
    ASSERT_TRUE(Apply(R"({"update": {"latencyMs": 50, "error": "Internal", "successful": false,
        "availability": "UpdateInProgress", "immediateAllowed": true, "flexibleAllowed": true,
        "progressStep": 0.5, "immediateAnswer": "decline"}})"))
        << error_;
    const AppUpdateScript& s = service().script();
    // The key is in milliseconds and the field in seconds: 50 becomes 0.05.
    EXPECT_DOUBLE_EQ(s.latency, 0.05);
    EXPECT_EQ(s.error, AppUpdateError::Internal);
    EXPECT_FALSE(s.successful);
    EXPECT_EQ(s.availability, UpdateAvailability::UpdateInProgress);
    EXPECT_TRUE(s.immediateAllowed && s.flexibleAllowed);
    EXPECT_FLOAT_EQ(s.progressStep, 0.5f);
    EXPECT_EQ(s.immediateAnswer, engine::ImmediateUpdateAnswer::Decline);

    struct Case {
        const char* json;
        const char* fault;
    };
    // Whole texts are compared, so a change to a range, to the list of names or to the wording has
    // to be made here too. A step of 0 is refused because a download would not move with it; the
    // smallest accepted value is 0.001.
    const Case cases[] = {
        {R"({"update": {"size": 1}})", "services.json: unknown key 'update.size'"},
        {R"({"update": {"progressStep": 0}})", "services.json: key 'update.progressStep': expected a number from 0.001 to 1.0, not 0"},
        {R"({"update": {"progressStep": "fast"}})",
         "services.json: key 'update.progressStep': expected a number from 0.001 to 1.0, not \"fast\""},
        {R"({"update": {"immediateAnswer": "later"}})",
         "services.json: key 'update.immediateAnswer': expected accept or decline, not \"later\""},
        {R"({"update": {"availability": 2}})",
         "services.json: key 'update.availability': expected one of Unknown, UpdateNotAvailable, UpdateAvailable, "
         "UpdateInProgress, not 2"},
        {R"({"update": {"successful": "yes"}})", "services.json: key 'update.successful': expected true or false, not \"yes\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // Clearing first keeps the text of the previous case from being mistaken for this one's.
        error_.clear();
        EXPECT_FALSE(Apply(c.json));
        EXPECT_EQ(error_, c.fault);
    }
}

TEST_F(AppUpdateServiceTest, TheJournalSectionSaysHowManyClientsWereMade) {
    // The section has its full shape even before the service exists, so a reader of the journal
    // need not test for missing keys.
    EXPECT_EQ(engine::ServiceJournal::Collect(eng())["update"], nlohmann::json::parse(R"({"clientsMade": 0, "calls": []})"));
    EXPECT_EQ(eng().FindModule<AppUpdateService>(), nullptr) << "collecting makes no stand-in";
    // One frame is stepped so that the call below is recorded with frame 1, which differs from a
    // number left at zero.
    Step();
    AppUpdateClient client(eng());
    client.StartUpdate(Offered(false, true), AppUpdateOptions::Flexible());
    const nlohmann::json section = engine::ServiceJournal::Collect(eng())["update"];
    EXPECT_EQ(section["clientsMade"], 1);
    // Entry 0 is the making of the client, which is why StartUpdate is looked up at index 1.
    ASSERT_EQ(section["calls"].size(), 2u);
    EXPECT_EQ(section["calls"][1]["call"], "StartUpdate");
    EXPECT_EQ(section["calls"][1]["type"], "Flexible");
    EXPECT_EQ(section["calls"][1]["frame"], 1);
}

}  // namespace
