/*
 * Applies JSON scripts to an engine and checks that the settings reach its ad services, or that a
 * bad script is refused with an exact message. The "admob" section sets up MobileAdsService and
 * "max" sets up MediationSdkService. A script is applied before the service is initialised,
 * because it decides when and whether the initialisation event arrives.
 */
#include "engine/services/ServiceScript.h"

#include <gtest/gtest.h>

#include "engine/services/MediationSdkService.h"
#include "engine/services/MobileAdsService.h"
#include "support/EngineFixture.h"

namespace {

class ServiceScriptTest : public testing_support::EngineTest {
protected:
    // The fixed name "services.json" is only a label for the text, and fault messages start with
    // it. The reason for a refusal is left in error_.
    bool Apply(const std::string& json) { return engine::ServiceScript::ApplyText(eng(), json, "services.json", error_); }
    std::string error_;
};

TEST_F(ServiceScriptTest, EachSectionScriptsItsStandIn) {
    // Adapter B leaves out "ready" and "description" to show that an adapter counts as ready
    // unless the script says otherwise.
    ASSERT_TRUE(Apply(R"({"admob": {"delivery": "after-ms", "latencyMs": 250,
                                    "adapters": [{"name": "A", "ready": false, "description": "late"}, {"name": "B"}]},
                         "max": {"delivery": "never", "initialized": true}})"))
        << error_;
    auto& ads = eng().Module<engine::MobileAdsService>();
    EXPECT_EQ(ads.delivery(), engine::ServiceDelivery::AfterMs);
    EXPECT_EQ(ads.deliveryDelayMs(), 250);
    engine::InitializationStatus seen;
    bool answered = false;
    ads.Initialize([&](engine::InitializationStatus s) {
        seen = s;
        answered = true;
    });
    // 0.2 s is short of the scripted 250 ms; the next 0.1 s brings the total to 0.3 s and passes
    // it.
    StepSeconds(0.2f);
    EXPECT_FALSE(answered);
    StepSeconds(0.1f);
    ASSERT_TRUE(answered);
    ASSERT_EQ(seen.adapters.size(), 2u);
    EXPECT_EQ(seen.adapters[0].first, "A");
    EXPECT_EQ(seen.adapters[0].second.InitializationState, engine::AdapterState::NotReady);
    EXPECT_EQ(seen.adapters[0].second.Description, "late");
    EXPECT_EQ(seen.adapters[1].second.InitializationState, engine::AdapterState::Ready);

    auto& max = eng().Module<engine::MediationSdkService>();
    EXPECT_EQ(max.delivery(), engine::ServiceDelivery::Never);
    EXPECT_TRUE(max.IsInitialized()) << "answers true though its event never comes";
}

TEST_F(ServiceScriptTest, ForcedInitialisationHoldsWhateverTheEventDoes) {
    ASSERT_TRUE(Apply(R"({"max": {"delivery": "inline", "initialized": false}})")) << error_;
    auto& max = eng().Module<engine::MediationSdkService>();
    int events = 0;
    max.AddSdkInitializedListener([&] { ++events; });
    // Inline delivery raises the event during this call, so the count is checked without stepping
    // a frame.
    max.InitializeSdk();
    EXPECT_EQ(events, 1);
    EXPECT_FALSE(max.IsInitialized());
    // Clearing the forced answer uncovers the service's own state, which is true because the event
    // has already been delivered.
    max.ForceInitialized(std::nullopt);
    EXPECT_TRUE(max.IsInitialized());
}

TEST_F(ServiceScriptTest, FaultsNameTheFileAndTheKey) {
    struct Case {
        const char* json;
        const char* fault;
    };
    // Messages are compared whole, so changing their wording means changing these rows. Nested
    // faults carry the full path, with list positions counted from 0, as in
    // admob.adapters[0].name.
    const Case cases[] = {
        {R"({"weather": {}})", "services.json: unknown section 'weather'"},
        {R"({"admob": 3})", "services.json: section 'admob': expected an object"},
        {R"({"max": {"delay": 1}})", "services.json: unknown key 'max.delay'"},
        {R"({"admob": {"delivery": 2}})", "services.json: key 'admob.delivery': expected inline, next-frame, after-ms, worker or never, not 2"},
        {R"({"admob": {"delivery": "after-ms"}})", "services.json: key 'admob.latencyMs': needed with \"delivery\": \"after-ms\""},
        {R"({"admob": {"delivery": "after-ms", "latencyMs": -1}})", "services.json: key 'admob.latencyMs': expected whole milliseconds from 0 to 3600000, not -1"},
        {R"({"admob": {"latencyMs": 10}})", "services.json: key 'admob.latencyMs': needs \"delivery\": \"after-ms\""},
        {R"({"admob": {"adapters": {"A": true}}})", "services.json: key 'admob.adapters': expected a list of adapters"},
        {R"({"admob": {"adapters": [{"ready": true}]}})", "services.json: key 'admob.adapters[0].name': expected a name"},
        {R"({"admob": {"adapters": [{"name": "A", "colour": 1}]}})", "services.json: unknown key 'admob.adapters[0].colour'"},
        {R"({"max": {"initialized": "yes"}})", "services.json: key 'max.initialized': expected true or false, not \"yes\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // Cleared so that a message from the row before cannot pass for this one's.
        error_.clear();
        EXPECT_FALSE(Apply(c.json));
        EXPECT_EQ(error_, c.fault);
    }
}

TEST_F(ServiceScriptTest, AMissingFileIsNamed) {
    EXPECT_FALSE(engine::ServiceScript::ApplyFile(eng(), "/nonexistent/services.json", error_));
    // rfind with position 0 matches only at the start, so this checks the prefix and leaves the
    // reason after it open.
    EXPECT_EQ(error_.rfind("/nonexistent/services.json: ", 0), 0u) << error_;
}

}  // namespace
