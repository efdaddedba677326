/*
 * Tests the full-screen and view formats of a mediation service by listening to the events it
 * raises. A test subscribes first, then loads and shows an ad unit and steps time, while HubLog
 * collects the names and times of the events for comparison. What happens after a load or a show
 * follows from default behaviour or from a JSON script applied before the calls. The last test
 * checks that bad scripts are refused with the path of the wrong key.
 */
#include <gtest/gtest.h>

#include "engine/services/MediationSdkService.h"
#include "engine/services/ServiceScript.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// What one subscriber of a hub heard, with the unscaled time of each event.
struct HubLog {
    std::vector<std::pair<std::string, double>> events;
    std::vector<MediationAdInfo> paid;
    std::vector<MaxErrorInfo> errors;
    // The callbacks hold a pointer to this log, so it must stay in place and outlive the last
    // event. That is why each test declares the log as a local and steps time within the same
    // scope.
    MaxFullScreenListener Listener() {
        // Builds the callback for events that need nothing but a name and a time. The inner lambda
        // copies the pointer and the literal's address, so it stays usable after this helper has
        // gone out of scope.
        auto at = [this](const char* what) {
            return [this, what](const std::string&, const MediationAdInfo&) {
                events.emplace_back(what, Engine::Current().timeState().unscaledTime);
            };
        };
        MaxFullScreenListener l;
        l.Loaded = at("loaded");
        l.Displayed = at("displayed");
        l.Clicked = at("clicked");
        l.Hidden = at("hidden");
        l.RevenuePaid = [this](const std::string&, const MediationAdInfo& i) {
            events.emplace_back("paid", Engine::Current().timeState().unscaledTime);
            paid.push_back(i);
        };
        l.ReceivedReward = [this](const std::string&, const MaxReward&, const MediationAdInfo&) {
            events.emplace_back("reward", Engine::Current().timeState().unscaledTime);
        };
        l.LoadFailed = [this](const std::string&, const MaxErrorInfo& e) {
            events.emplace_back("loadFailed", Engine::Current().timeState().unscaledTime);
            errors.push_back(e);
        };
        l.DisplayFailed = [this](const std::string&, const MaxErrorInfo& e, const MediationAdInfo&) {
            events.emplace_back("displayFailed", Engine::Current().timeState().unscaledTime);
            errors.push_back(e);
        };
        return l;
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (auto& [n, t] : events) out.push_back(n);
        return out;
    }
};

class MediationSdkFormatsTest : public testing_support::EngineTest {
protected:
    MediationSdkService& sdk() { return eng().Module<MediationSdkService>(); }
    // A failed ASSERT returns from this helper alone: the calling test is marked as failed but
    // goes on, so later failures in it may only follow from the refused script.
    void Apply(const std::string& json) {
        std::string error;
        ASSERT_TRUE(ServiceScript::ApplyText(eng(), json, "test", error)) << error;
    }
};

TEST_F(MediationSdkFormatsTest, TheDefaultShowDisplaysPaysRewardsAtTwoAndHidesAtThreeSeconds) {
    HubLog heard;
    // Subscribing comes before the load, or the "loaded" event would be missed.
    sdk().AddFullScreenListener(MaxFullScreenKind::Rewarded, heard.Listener());
    sdk().LoadFullScreen(MaxFullScreenKind::Rewarded, "r");
    Step(2);
    ASSERT_TRUE(sdk().IsFullScreenReady(MaxFullScreenKind::Rewarded, "r"));
    // The times below are measured from the show, not from the load or the start of the run.
    const double shownAt = eng().timeState().unscaledTime;
    sdk().ShowFullScreen(MaxFullScreenKind::Rewarded, "r");
    EXPECT_FALSE(sdk().IsFullScreenReady(MaxFullScreenKind::Rewarded, "r"));  // one show per load
    StepSeconds(3.5f);
    EXPECT_EQ(heard.Names(), (std::vector<std::string>{"loaded", "displayed", "paid", "reward", "hidden"}));
    // The first value is a filler for "loaded", which came before the show and is skipped because
    // the loop starts at 1. Displayed and paid belong at 0 seconds, the reward at 2 and hidden at
    // 3; the tolerance of 0.05 allows about three frames.
    const double want[] = {0, 0, 0, 2, 3};
    for (size_t i = 1; i < heard.events.size(); ++i)
        EXPECT_NEAR(heard.events[i].second - shownAt, want[i], 0.05) << heard.events[i].first;
    ASSERT_EQ(heard.paid.size(), 1u);
    // No script is applied here, so 0.001 is the default revenue of a shown ad.
    EXPECT_DOUBLE_EQ(heard.paid[0].revenue, 0.001);
    EXPECT_EQ(heard.paid[0].adUnitIdentifier, "r");
    EXPECT_EQ(heard.paid[0].adFormat, "REWARDED");
}

TEST_F(MediationSdkFormatsTest, AnInterstitialGetsNoRewardAndAShowWithoutALoadFailsNotReady) {
    HubLog heard;
    sdk().AddFullScreenListener(MaxFullScreenKind::Interstitial, heard.Listener());
    // Nothing was loaded, and the failure reaches the listener as an event within two frames.
    sdk().ShowFullScreen(MaxFullScreenKind::Interstitial, "i");
    Step(2);
    ASSERT_EQ(heard.errors.size(), 1u);
    EXPECT_EQ(heard.errors[0].Code, MaxErrorCode::FullscreenAdNotReady);
    sdk().LoadFullScreen(MaxFullScreenKind::Interstitial, "i");
    Step(2);
    sdk().ShowFullScreen(MaxFullScreenKind::Interstitial, "i");
    StepSeconds(3.5f);
    // The same log covers both shows, so the failed one comes first. The second follows the
    // default times but has no reward between paid and hidden.
    EXPECT_EQ(heard.Names(), (std::vector<std::string>{"displayFailed", "loaded", "displayed", "paid", "hidden"}));
}

TEST_F(MediationSdkFormatsTest, ScriptedErrorsCarryTheirCodeMessageAndWaterfall) {
    // The list mixes short words with a full failure whose third element describes the waterfall,
    // to show that each of them becomes an error with its own code.
    Apply(R"({"max": {"units": {"b": {"loads": ["timeout", {"fail": ["NoNetwork", "offline",
        {"name": "W", "testName": "T", "responses": [{"network": "One", "state": "FailedToLoad", "error": "e"}]}]},
        "no_fill"]}}}})");
    HubLog heard;
    sdk().AddFullScreenListener(MaxFullScreenKind::AppOpen, heard.Listener());
    // Three loads are requested without a frame between them. Each takes the next entry of the
    // list, and the errors arrive in the order of the requests.
    for (int i = 0; i < 3; ++i) sdk().LoadFullScreen(MaxFullScreenKind::AppOpen, "b");
    Step(2);
    ASSERT_EQ(heard.errors.size(), 3u);
    EXPECT_EQ(heard.errors[0].Code, MaxErrorCode::NetworkTimeout);
    EXPECT_EQ(heard.errors[1].Code, MaxErrorCode::NoNetwork);
    EXPECT_EQ(heard.errors[1].Message, "offline");
    // Waterfall details are optional: they are present for the failure that scripted them and
    // absent for the plain no_fill below.
    ASSERT_TRUE(heard.errors[1].WaterfallInfo.has_value());
    EXPECT_EQ(heard.errors[1].WaterfallInfo->Name, "W");
    ASSERT_EQ(heard.errors[1].WaterfallInfo->NetworkResponses.size(), 1u);
    EXPECT_EQ(heard.errors[1].WaterfallInfo->NetworkResponses[0].AdLoadState, MaxAdLoadState::FailedToLoad);
    EXPECT_EQ(heard.errors[1].WaterfallInfo->NetworkResponses[0].Error, std::optional<std::string>("e"));
    EXPECT_EQ(heard.errors[2].Code, MaxErrorCode::NoFill);
    EXPECT_FALSE(heard.errors[2].WaterfallInfo.has_value());
}

TEST_F(MediationSdkFormatsTest, AutoRefreshReloadsEveryPeriodUntilStopped) {
    // With a period of 10 seconds, a wait of 25 covers the reloads at 10 and 20 but not the one at
    // 30, which gives the count of 2. A second timer from the repeated start would have doubled
    // it.
    Apply(R"({"max": {"refreshSeconds": 10}})");
    int loaded = 0;
    MaxViewListener l;
    l.Loaded = [&](const std::string&, const MediationAdInfo&) { ++loaded; };
    sdk().AddViewListener(MaxViewKind::MRec, l);
    sdk().CreateMRec("m", MaxAdPosition::Centered);
    sdk().StartMRecAutoRefresh("m");
    sdk().StartMRecAutoRefresh("m");  // already running: the period stays
    StepSeconds(25.f);
    EXPECT_EQ(loaded, 2);
    EXPECT_EQ(sdk().View(MaxViewKind::MRec, "m").loads, 2);
    sdk().StopMRecAutoRefresh("m");
    // Another 25 seconds would take in further reloads if the timer were still running, so an
    // unchanged count proves the stop.
    StepSeconds(25.f);
    EXPECT_EQ(loaded, 2);
    EXPECT_FALSE(sdk().View(MaxViewKind::MRec, "m").autoRefresh);
    // Creations count, at a point too.
    sdk().CreateMRec("m", 10.f, 20.f);
    // Creating the same unit again raises its count to 2, and placing it at a point clears the
    // named position that the first creation had set.
    EXPECT_EQ(sdk().View(MaxViewKind::MRec, "m").created, 2);
    EXPECT_FALSE(sdk().View(MaxViewKind::MRec, "m").position.has_value());
}

TEST_F(MediationSdkFormatsTest, BadUnitScriptsNameTheKey) {
    // These cases show the rules of this network on top of the shared unit reader: the code 3 and
    // the word "close", which that reader takes by default, are both refused, as are an unknown
    // error name and an unknown field in the waterfall. The expected text is the path down to the
    // exact element, for instance fail[0] for the code and fail[2] for the details.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"max": {"units": {"a": {"loads": [{"fail": [3, "x"]}]}}}})", "max.units.a.loads[0].fail[0]"},
        {R"({"max": {"units": {"a": {"shows": [{"fail": ["Nope", "x"]}]}}}})", "max.units.a.shows[0].fail[0]"},
        {R"({"max": {"units": {"a": {"shows": [[{"at": 1, "do": "close"}]]}}}})", "max.units.a.shows[0][0].do"},
        {R"({"max": {"units": {"a": {"loads": [{"fail": ["NoFill", "x", {"extra": 1}]}]}}}})", "max.units.a.loads[0].fail[2]"},
        {R"({"max": {"refreshSeconds": "soon"}})", "max.refreshSeconds"},
    };
    for (auto& [json, key] : cases) {
        std::string error;
        EXPECT_FALSE(ServiceScript::ApplyText(eng(), json, "test", error)) << json;
        // The path is searched for as part of the message, so the wording around it may change
        // without breaking this test.
        EXPECT_NE(error.find(key), std::string::npos) << error;
    }
}

}  // namespace
