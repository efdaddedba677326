/*
 * Tests the consent check by stepping an engine whose consent service follows a JSON script. A
 * test that needs a script applies it before creating the component, because the update request
 * goes out 0.1 seconds after the component starts. It then steps time and compares the service's
 * journal, the error log and the form the component holds. A table covers the ways the sequence
 * can end; the other tests cover timing, pausing, the device list and destruction while an answer
 * is pending.
 */
#include "sdk/consent/GDPRScript.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/ConsentService.h"
#include "engine/services/ServiceScript.h"
#include "support/EngineFixture.h"

namespace {

using engine::ConsentService;
using QUAV::GDPRScript;

class GDPRScriptTest : public testing_support::EngineTest {
protected:
    ConsentService& service() { return eng().Module<ConsentService>(); }
    // A failed ASSERT returns from this helper only: the test is marked as failed, but its body
    // goes on.
    void Script(const std::string& json) {
        std::string error;
        ASSERT_TRUE(engine::ServiceScript::ApplyText(eng(), json, "consent.json", error)) << error;
    }
    GDPRScript* Make() { return engine::GameObject::Create("Consent")->AddComponent<GDPRScript>(); }
    // Steps until the script has started; the frame of its start.
    int64_t StepUntilStarted(GDPRScript* s) {
        // Gives up after ten frames; the number returned is then just the current frame, not a
        // start.
        for (int i = 0; i < 10 && !s->HasStarted(); ++i) Step();
        return eng().timeState().frameCount;
    }
    std::vector<std::string> ErrorLines() const {
        std::vector<std::string> out;
        for (auto& l : const_cast<GDPRScriptTest*>(this)->log().Lines())
            if (l.level == engine::LogLevel::Error) out.push_back(l.text);
        return out;
    }
};

// One row of the table: a service script and what must be seen once it has played out.
struct ConsentCase {
    const char* name;
    const char* script;
    std::vector<std::string> calls;  // the service's journal
    const char* errorLine;           // "" for none
    // loadsForm expects the log line of the load request, keepsForm a form still held at the end.
    // They differ in the LoadError case, where a load is requested but yields nothing.
    bool loadsForm, keepsForm;
};

class ConsentTableTest : public GDPRScriptTest, public ::testing::WithParamInterface<ConsentCase> {};

TEST_P(ConsentTableTest, TheCheckStopsWhereTheServiceSays) {
    const ConsentCase& c = GetParam();
    Script(c.script);
    GDPRScript* script = Make();
    // Leaves ample time for the 0.1 second wait, the service's answers and the 300 ms choice delay
    // in the Required case.
    StepSeconds(3.f);
    EXPECT_EQ(service().Apis(), c.calls);
    EXPECT_EQ(log().Contains("[Pelmar3rdLib]==>Call load consen"), c.loadsForm);
    // A non-empty errorLine must be the only error logged; an empty one allows none.
    if (*c.errorLine) EXPECT_EQ(ErrorLines(), std::vector<std::string>{c.errorLine});
    else EXPECT_TRUE(ErrorLines().empty());
    EXPECT_EQ(static_cast<bool>(script->_consentForm), c.keepsForm);
}

// "FormLoaded" is the answer to the load, good or bad: the LoadError case expects it as well.
const std::vector<std::string> kLoaded = {"Update", "Updated", "LoadForm", "FormLoaded"};
// The head is taken by value, so kLoaded stays unchanged; adding "Show" and "Dismissed" to it
// gives six calls.
std::vector<std::string> Then(std::vector<std::string> head, std::initializer_list<const char*> tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

// NotRequired scripts a choice that is never made, since the form is loaded and kept but not
// shown. DismissalError goes from Show to Dismissed without a Choice, and still keeps its form.
// The lambda at the end turns each row's name into the test's name.
INSTANTIATE_TEST_SUITE_P(
    Consent, ConsentTableTest,
    ::testing::Values(
        ConsentCase{"UpdateError", R"({"consent": {"updateError": "no network", "formAvailable": true}})",
                    {"Update", "Updated"}, "[Pelmar3rdLib]==>GDPR OnConsentInfoUpdated Error: no network", false, false},
        ConsentCase{"NoForm", R"({"consent": {"formAvailable": false, "status": "Required"}})", {"Update", "Updated"}, "",
                    false, false},
        ConsentCase{"LoadError", R"({"consent": {"formAvailable": true, "loadError": "form busy"}})", kLoaded,
                    "[Pelmar3rdLib]==>GDPR OnLoadConsentForm Error: form busy", true, false},
        ConsentCase{"NotRequired", R"({"consent": {"formAvailable": true, "status": "NotRequired", "choice": "accept"}})",
                    kLoaded, "", true, true},
        ConsentCase{"Required", R"({"consent": {"formAvailable": true, "status": "Required", "choice": "accept",
                                                "choiceDelayMs": 300}})",
                    Then(kLoaded, {"Show", "Choice", "Dismissed"}), "", true, true},
        ConsentCase{"DismissalError", R"({"consent": {"formAvailable": true, "status": "Required",
                                                      "dismissError": "window lost"}})",
                    Then(kLoaded, {"Show", "Dismissed"}), "[Pelmar3rdLib]==>GDPR OnShowForm Error: window lost", true,
                    true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GDPRScriptTest, TheUpdateGoesOutAHundredMillisecondsAfterTheSceneStartWithTheFixedSettings) {
    Step(2);
    GDPRScript* script = Make();
    const int64_t started = StepUntilStarted(script);
    // Read with no step in between, so this is the time of the start frame.
    const double startTime = eng().timeState().unscaledTime;
    EXPECT_TRUE(service().Journal().empty()) << "nothing at the start itself";
    StepSeconds(0.5f);
    const auto journal = service().Journal();
    ASSERT_FALSE(journal.empty());
    // Refers into the local journal copy, which therefore has to outlive it.
    const engine::ConsentCall& update = journal[0];
    EXPECT_EQ(update.api, "Update");
    EXPECT_EQ(update.frame - started, 6) << "100 ms at 60 frames a second";
    EXPECT_NEAR(update.unscaledTime - startTime, 0.1, 1e-4);
    // Ends the test if the call carries no parameters, before they are dereferenced below.
    ASSERT_TRUE(update.parameters);
    EXPECT_FALSE(update.parameters->tagForUnderAgeOfConsent);
    EXPECT_EQ(update.parameters->debugSettings.geography, engine::DebugGeography::EEA);
    EXPECT_EQ(update.parameters->debugSettings.testDeviceHashedIds, GDPRScript::TestDeviceHashedIds());
}

TEST_F(GDPRScriptTest, APausedStartHoldsTheCheck) {
    GDPRScript* script = Make();
    StepUntilStarted(script);
    // The wait follows scaled time: at scale 0, two seconds of stepping, twenty times the wait,
    // must send nothing.
    engine::Time::SetTimeScale(0.f);
    StepSeconds(2.f);
    EXPECT_TRUE(service().Journal().empty());
    engine::Time::SetTimeScale(1.f);
    // Longer than the full 0.1 seconds, so it is enough however much of the wait had passed before
    // the pause.
    StepSeconds(0.2f);
    EXPECT_EQ(service().Apis().at(0), "Update");
}

TEST_F(GDPRScriptTest, TheTestDeviceListHoldsTheBuildSettingOrNothing) {
    EXPECT_TRUE(GDPRScript::TestDeviceList("").empty());
    EXPECT_EQ(GDPRScript::TestDeviceList("0123456789ABCDEF0123456789ABCDEF"),
              std::vector<std::string>{"0123456789ABCDEF0123456789ABCDEF"});
}

TEST_F(GDPRScriptTest, ItsObjectIsKeptAcrossLoadsAndAGoneScriptHearsNothing) {
    Script(R"({"consent": {"formAvailable": true, "status": "Required"}})");
    GDPRScript* script = Make();
    // Checked before a frame is stepped, so the object must move to the kept scene as the
    // component is added.
    EXPECT_EQ(script->gameObject()->scene(), engine::SceneManager::keptScene());
    StepUntilStarted(script);
    StepSeconds(0.15f);  // the update is out, its answer not yet in
    ASSERT_EQ(service().Apis(), std::vector<std::string>{"Update"});
    // Destroyed between request and answer. The service still journals "Updated", but no load may
    // follow, although the script offers a required form that would otherwise be loaded.
    engine::Object::Destroy(script->gameObject());
    StepSeconds(1.f);
    EXPECT_EQ(service().Apis(), (std::vector<std::string>{"Update", "Updated"}));
    EXPECT_FALSE(log().Contains("[Pelmar3rdLib]==>Call load consen"));
}

}  // namespace
