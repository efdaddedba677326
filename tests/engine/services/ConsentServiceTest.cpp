/*
 * Tests a consent service whose update, form load and form dismissal are answered later, according
 * to a script. The path runs from Update to LoadForm to Show, and each callback arrives once
 * enough time has been stepped. Status, form availability and the flag for a visible form are
 * shared state in the service, which the tests read before and after each answer to see when it
 * changes. Further tests check refused scripts and what is written to the run's journal.
 */
#include "engine/services/ConsentService.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/services/ServiceJournal.h"
#include "engine/services/ServiceScript.h"
#include "support/EngineFixture.h"

namespace {

using engine::ConsentCall;
using engine::ConsentChoice;
using engine::ConsentError;
using engine::ConsentForm;
using engine::ConsentScript;
using engine::ConsentService;
using engine::ConsentStatus;

class ConsentServiceTest : public testing_support::EngineTest {
protected:
    ConsentService& service() { return eng().Module<ConsentService>(); }
    bool Apply(const std::string& json) { return engine::ServiceScript::ApplyText(eng(), json, "services.json", error_); }

    // Updates and loads the form, as the consent check does; the form or null.
    std::shared_ptr<ConsentForm> LoadedForm() {
        // The update comes first because form availability changes with its answer. Each half
        // second has to cover the scripted latency; with a longer one the function would return
        // null.
        service().Update({}, [](std::optional<ConsentError>) {});
        StepSeconds(0.5f);
        std::shared_ptr<ConsentForm> form;
        service().LoadForm([&](std::shared_ptr<ConsentForm> f, std::optional<ConsentError>) { form = std::move(f); });
        StepSeconds(0.5f);
        return form;
    }
    std::string error_;
};

TEST_F(ConsentServiceTest, TheUpdateIsAnsweredOnTheMainThreadAfterItsLatencyAndOnlyThenChangesTheStatus) {
    ConsentScript script;
    // The answer is checked from both sides: after 0.2 seconds there is none, after 0.3 it has
    // arrived.
    script.latency = 0.25;
    script.status = ConsentStatus::Required;
    script.formAvailable = true;
    service().SetScript(script);
    Step(3);
    engine::ConsentRequestParameters parameters;
    parameters.debugSettings.geography = engine::DebugGeography::EEA;
    parameters.debugSettings.testDeviceHashedIds = {"0123456789ABCDEF0123456789ABCDEF"};
    // Frame numbers are not negative, so -1 stands for no answer yet.
    int64_t answeredAt = -1;
    bool onMain = false;
    service().Update(parameters, [&](std::optional<ConsentError> error) {
        EXPECT_FALSE(error);
        answeredAt = eng().timeState().frameCount;
        onMain = eng().IsMainThread();
    });
    // The scripted Required is not visible yet: until the answer comes, the service reports
    // Unknown and no form.
    EXPECT_EQ(service().GetConsentStatus(), ConsentStatus::Unknown);
    EXPECT_FALSE(service().IsConsentFormAvailable());
    StepSeconds(0.2f);
    EXPECT_EQ(answeredAt, -1) << "not before its latency";
    StepSeconds(0.1f);
    ASSERT_NE(answeredAt, -1);
    EXPECT_TRUE(onMain);
    // At 60 frames a second, 0.25 seconds are 15 frames, so a call made on frame 3 is answered
    // around frame 18. The tolerance of one and a half frames allows for the answer waiting for
    // the next frame.
    EXPECT_NEAR(static_cast<double>(answeredAt - 3) / 60.0, 0.25, 1.5 / 60.0);
    EXPECT_EQ(service().GetConsentStatus(), ConsentStatus::Required);
    EXPECT_TRUE(service().IsConsentFormAvailable());

    const auto journal = service().Journal();
    // The request and its answer are separate entries, each with the frame on which it happened.
    ASSERT_EQ(journal.size(), 2u);
    EXPECT_EQ(journal[0].api, "Update");
    EXPECT_EQ(journal[0].frame, 3);
    ASSERT_TRUE(journal[0].parameters);
    EXPECT_EQ(journal[0].parameters->debugSettings.testDeviceHashedIds, parameters.debugSettings.testDeviceHashedIds);
    EXPECT_EQ(journal[1].api, "Updated");
    EXPECT_EQ(journal[1].frame, answeredAt);
}

// Each scripted failure reaches the callback with its text and changes nothing.
TEST_F(ConsentServiceTest, ScriptedErrorsReachTheirCallbacks) {
    // The script offers a form and the status Required along with the error, so the checks below
    // show that a failed update applies neither.
    ASSERT_TRUE(Apply(R"({"consent": {"updateError": "offline", "formAvailable": true, "status": "Required"}})")) << error_;
    std::optional<ConsentError> seen;
    service().Update({}, [&](std::optional<ConsentError> e) { seen = e; });
    StepSeconds(0.5f);
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->message, "offline");
    EXPECT_EQ(service().GetConsentStatus(), ConsentStatus::Unknown);
    EXPECT_FALSE(service().IsConsentFormAvailable());

    // Null clears the update error set above, so that the load error is the one failure left in
    // the script.
    ASSERT_TRUE(Apply(R"({"consent": {"updateError": null, "loadError": "no fill"}})")) << error_;
    service().Update({}, [](std::optional<ConsentError>) {});
    StepSeconds(0.5f);
    std::shared_ptr<ConsentForm> form;
    std::optional<ConsentError> loadError;
    service().LoadForm([&](std::shared_ptr<ConsentForm> f, std::optional<ConsentError> e) {
        form = std::move(f);
        loadError = e;
    });
    StepSeconds(0.5f);
    // A failed load passes a null form together with the error, so a caller has to look at the
    // form before showing it.
    EXPECT_FALSE(form);
    ASSERT_TRUE(loadError);
    EXPECT_EQ(loadError->message, "no fill");
}

TEST_F(ConsentServiceTest, TheScriptedChoiceComesAfterItsDelayAndObtainsConsent) {
    // The dismissal must fall between 0.45 and 0.55 seconds after Show. That fits the choice delay
    // of 400 ms followed by the latency of 100 ms, so changing either number moves the waits
    // below.
    ASSERT_TRUE(Apply(R"({"consent": {"latencyMs": 100, "formAvailable": true, "status": "Required",
                                      "choice": "deny", "choiceDelayMs": 400}})"))
        << error_;
    auto form = LoadedForm();
    ASSERT_TRUE(form);
    bool dismissed = false;
    form->Show([&](std::optional<ConsentError> e) {
        EXPECT_FALSE(e);
        dismissed = true;
    });
    // The flag is set inside Show itself, before any frame is stepped.
    EXPECT_TRUE(service().formShowing());
    StepSeconds(0.45f);
    EXPECT_FALSE(dismissed);
    // The status changes with the answer and not with the call: while the form is up it is still
    // the one from the update.
    EXPECT_EQ(service().GetConsentStatus(), ConsentStatus::Required);
    StepSeconds(0.1f);
    EXPECT_TRUE(dismissed);
    EXPECT_FALSE(service().formShowing());
    EXPECT_EQ(service().GetConsentStatus(), ConsentStatus::Obtained);
    const auto journal = service().Journal();
    ASSERT_GE(journal.size(), 2u);
    // The choice is recorded before the dismissal, so the last two entries tell what was chosen
    // and that the form then closed.
    EXPECT_EQ(journal[journal.size() - 2].api, "Choice");
    EXPECT_EQ(journal[journal.size() - 2].choice, ConsentChoice::Deny);
    EXPECT_EQ(journal.back().api, "Dismissed");
}

TEST_F(ConsentServiceTest, WithoutAScriptedChoiceTheFormWaitsForTheUser) {
    ASSERT_TRUE(Apply(R"({"consent": {"formAvailable": true}})")) << error_;
    auto form = LoadedForm();
    ASSERT_TRUE(form);
    int dismissals = 0;
    form->Show([&](std::optional<ConsentError>) { ++dismissals; });
    // Five seconds is far beyond the other waits, which shows that no default choice is made on
    // the user's behalf.
    StepSeconds(5.f);
    EXPECT_EQ(dismissals, 0);
    // A second show while the first is up fails at once, and the first still waits.
    std::optional<ConsentError> second;
    // The refused show gets its error through its own callback; the first callback is untouched
    // and still waits.
    form->Show([&](std::optional<ConsentError> e) { second = e; });
    StepSeconds(0.5f);
    ASSERT_TRUE(second);
    EXPECT_TRUE(service().formShowing());
    // Choose takes the part of the user's tap and answers the show that is still open.
    service().Choose(ConsentChoice::Accept);
    StepSeconds(0.5f);
    // One dismissal for two shows: the failed second show does not count as one for the first
    // callback.
    EXPECT_EQ(dismissals, 1);
    EXPECT_EQ(service().GetConsentStatus(), ConsentStatus::Obtained);
}

TEST_F(ConsentServiceTest, ADismissalErrorTakesNoChoice) {
    // A choice and a dismissal error are both scripted, and the error wins: the status stays
    // Required and no Choice is recorded.
    ASSERT_TRUE(Apply(R"({"consent": {"formAvailable": true, "status": "Required", "choice": "accept",
                                      "dismissError": "activity gone"}})"))
        << error_;
    auto form = LoadedForm();
    ASSERT_TRUE(form);
    std::optional<ConsentError> seen;
    form->Show([&](std::optional<ConsentError> e) { seen = e; });
    StepSeconds(2.f);
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->message, "activity gone");
    EXPECT_EQ(service().GetConsentStatus(), ConsentStatus::Required);
    for (auto& api : service().Apis()) EXPECT_NE(api, "Choice");
}

TEST_F(ConsentServiceTest, ScriptFaultsNameTheKey) {
    struct Case {
        const char* json;
        const char* fault;
    };
    // Each text gives the file name, the full key, what was expected and the value found, and is
    // compared as a whole. The bounds are part of it: a latency may run from 0 to 3600000
    // milliseconds, so -5 is refused.
    const Case cases[] = {
        {R"({"consent": {"colour": 1}})", "services.json: unknown key 'consent.colour'"},
        {R"({"consent": {"status": "Maybe"}})",
         "services.json: key 'consent.status': expected one of Unknown, NotRequired, Required, Obtained, not \"Maybe\""},
        {R"({"consent": {"choice": "later"}})", "services.json: key 'consent.choice': expected accept or deny, not \"later\""},
        {R"({"consent": {"latencyMs": -5}})",
         "services.json: key 'consent.latencyMs': expected whole milliseconds from 0 to 3600000, not -5"},
        {R"({"consent": {"formAvailable": 1}})", "services.json: key 'consent.formAvailable': expected true or false, not 1"},
        {R"({"consent": {"loadError": 404}})", "services.json: key 'consent.loadError': expected a text or null, not 404"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // The text of an earlier case must not be left over when this one is compared.
        error_.clear();
        EXPECT_FALSE(Apply(c.json));
        EXPECT_EQ(error_, c.fault);
    }
}

TEST_F(ConsentServiceTest, TheJournalSectionCountsTheTestDevicesWithoutWritingThem) {
    // Collecting before any use gives an empty array, not a missing or null section.
    EXPECT_EQ(engine::ServiceJournal::Collect(eng())["consent"], nlohmann::json::array());
    EXPECT_EQ(eng().FindModule<ConsentService>(), nullptr) << "collecting makes no stand-in";
    Step(2);
    engine::ConsentRequestParameters parameters;
    parameters.debugSettings.geography = engine::DebugGeography::EEA;
    parameters.debugSettings.testDeviceHashedIds = {"FEDCBA9876543210FEDCBA9876543210"};
    service().Update(parameters, [](std::optional<ConsentError>) {});
    const nlohmann::json section = engine::ServiceJournal::Collect(eng())["consent"];
    // No time is stepped after Update, so its answer is not due and the request is the single
    // entry.
    ASSERT_EQ(section.size(), 1u);
    EXPECT_EQ(section[0]["call"], "Update");
    EXPECT_EQ(section[0]["frame"], 2);
    EXPECT_EQ(section[0]["debugGeography"], "EEA");
    EXPECT_EQ(section[0]["underAge"], false);
    // One device was configured, so the section holds the count 1 in place of the identifier.
    EXPECT_EQ(section[0]["testDevices"], 1);
    // Searching for the first eight characters catches a shortened identifier as well as a
    // complete one.
    EXPECT_EQ(section.dump().find("FEDCBA98"), std::string::npos);
}

}  // namespace
