/*
 * Loads full-screen ads, shows them and compares the answers, events and rewards with what a
 * script or the default behaviour prescribes. A load reports through one callback, which Into()
 * stores in an Answer; the ad it brings is then given listeners, shown and stepped through its
 * timed actions. Loads and shows take their outcomes from separate lists of the unit. An ad is
 * good for one Show, so tests load a fresh one for each. Triggers stand in for the user while a
 * script leaves the ad open.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/services/MobileAdsService.h"
#include "engine/services/ServiceJournal.h"
#include "engine/services/ServiceScript.h"
#include "support/EngineFixture.h"

namespace {

using engine::AdError;
using engine::FullScreenAd;
using engine::FullScreenAdKind;

class MobileAdsFullScreenTest : public testing_support::EngineTest {
protected:
    engine::MobileAdsService& ads() { return eng().Module<engine::MobileAdsService>(); }
    void Script(const std::string& unitsJson) {
        std::string error;
        ASSERT_TRUE(engine::ServiceScript::ApplyText(eng(), R"({"admob": {"units": )" + unitsJson + "}}", "s.json", error))
            << error;
    }

    // One load's answer, with the frame and the thread it came on.
    struct Answer {
        bool came = false;
        std::shared_ptr<FullScreenAd> ad;
        std::optional<AdError> error;
        int64_t frame = -1;
        bool mainThread = false;
    };
    // The callback writes through a reference, so the Answer has to outlive the load. The frame is
    // read on the main thread alone and stays -1 for an answer from a worker.
    engine::FullScreenAdLoaded Into(Answer& a) {
        return [this, &a](std::shared_ptr<FullScreenAd> ad, std::optional<AdError> error) {
            a.came = true;
            a.ad = std::move(ad);
            a.error = std::move(error);
            a.mainThread = eng().IsMainThread();
            if (a.mainThread) a.frame = eng().timeState().frameCount;
        };
    }
    // Steps a single frame, so it suits units whose load answers on the next one; a failed load
    // gives null. The Answer dies on return, so a unit scripted to answer later must not be loaded
    // this way.
    std::shared_ptr<FullScreenAd> LoadOne(FullScreenAdKind kind, const std::string& unit) {
        Answer a;
        ads().LoadFullScreenAd(kind, unit, {}, Into(a));
        Step();
        return a.ad;
    }

    // Every event of an ad, as text, with the unscaled time it came at.
    struct Heard {
        std::mutex mutex;
        std::vector<std::string> events;
        std::vector<double> times;
        void Add(engine::Engine& e, std::string what) {
            std::lock_guard lock(mutex);
            events.push_back(std::move(what));
            times.push_back(e.IsMainThread() ? e.timeState().unscaledTime : -1.0);
        }
    };
    // Rewards are missing here on purpose of the interface: they go to the callback passed to
    // Show, not to an event of the ad. Attach before Show, or the opening is missed.
    void Listen(FullScreenAd& ad, Heard& h) {
        engine::Engine& e = eng();
        ad.OnAdFullScreenContentOpened.Add([&] { h.Add(e, "opened"); });
        ad.OnAdImpressionRecorded.Add([&] { h.Add(e, "impression"); });
        ad.OnAdPaid.Add([&](engine::AdValue v) { h.Add(e, "paid " + std::to_string(v.micros) + " " + v.currencyCode); });
        ad.OnAdClicked.Add([&] { h.Add(e, "clicked"); });
        ad.OnAdFullScreenContentClosed.Add([&] { h.Add(e, "closed"); });
        ad.OnAdFullScreenContentFailed.Add([&](AdError err) { h.Add(e, "failed " + std::to_string(err.code) + " " + err.message); });
    }
};

// The expected answer of one scripted load. Zero seconds means the next frame, and message is
// compared just when an error came.
struct LoadCase {
    const char* script;
    bool ad;
    int code;  // 0: no error
    const char* message;
    float seconds;  // until the answer; < 0: none comes
};

TEST_F(MobileAdsFullScreenTest, EachLoadOutcomeAnswersAsScripted) {
    const LoadCase cases[] = {
        {R"("ok")", true, 0, "", 0.f},
        {R"("no_fill")", false, 3, "No fill.", 0.f},
        {R"("timeout")", false, 2, "Network error: the request timed out.", 10.f},
        {R"("neither")", false, 0, "", 0.f},
        {R"("hang")", false, 0, "", -1.f},
        {R"({"fail": [7, "scripted"]})", false, 7, "scripted", 0.f},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.script);
        Script(std::string(R"({"u": {"loads": [)") + c.script + "]}}");
        Answer a;
        ads().LoadFullScreenAd(FullScreenAdKind::Interstitial, "u", {}, Into(a));
        EXPECT_FALSE(a.came) << "never inside the call by default";
        // For the timeout this looks at 9.9 s, where nothing may have come, and again at 10.1 s,
        // where the answer must be in.
        if (c.seconds > 0) {
            StepSeconds(c.seconds - 0.1f);
            EXPECT_FALSE(a.came);
            StepSeconds(0.2f);
        } else {
            Step();
        }
        if (c.seconds < 0) {
            // Silence can only be checked for a limited time; 30 s is three times the timeout, so
            // a hang cannot be mistaken for a slow timeout.
            StepSeconds(30.f);
            EXPECT_FALSE(a.came);
            continue;
        }
        ASSERT_TRUE(a.came);
        EXPECT_EQ(a.ad != nullptr, c.ad);
        // Ad and error are checked separately because "neither" answers with both empty: came is
        // true, ad is null and there is no error.
        EXPECT_EQ(a.error.has_value(), c.code != 0);
        if (a.error) {
            EXPECT_EQ(a.error->code, c.code);
            EXPECT_EQ(a.error->message, c.message);
        }
        if (a.ad) {
            EXPECT_TRUE(a.ad->CanShowAd());
            EXPECT_EQ(a.ad->unitId(), "u");
            EXPECT_NE(a.ad->GetResponseInfo().find("u"), std::string::npos);
        }
    }
}

TEST_F(MobileAdsFullScreenTest, TheDeliveryModeDecidesWhenAndWhereAnswersCome) {
    ads().SetDelivery(engine::ServiceDelivery::Inline);
    Answer inlineAnswer;
    ads().LoadFullScreenAd(FullScreenAdKind::AppOpen, "u", {}, Into(inlineAnswer));
    // Checked without a Step: inline delivery runs the callback before the load call returns.
    EXPECT_TRUE(inlineAnswer.came);

    // With a delay of 250 ms the answer is absent at 0.2 s and present at 0.3 s, still on the main
    // thread.
    ads().SetDelivery(engine::ServiceDelivery::AfterMs, 250);
    Answer late;
    ads().LoadFullScreenAd(FullScreenAdKind::AppOpen, "u", {}, Into(late));
    StepSeconds(0.2f);
    EXPECT_FALSE(late.came);
    StepSeconds(0.1f);
    EXPECT_TRUE(late.came);
    EXPECT_TRUE(late.mainThread);

    // The mode applies to loads made after it is set, so one test can walk through the modes with
    // a new Answer for each.
    ads().SetDelivery(engine::ServiceDelivery::Worker);
    Answer worker;
    ads().LoadFullScreenAd(FullScreenAdKind::AppOpen, "u", {}, Into(worker));
    Step();
    EXPECT_TRUE(worker.came);
    EXPECT_FALSE(worker.mainThread);
}

TEST_F(MobileAdsFullScreenTest, TheDefaultShowOpensPaysRewardsAtTwoAndClosesAtThreeSeconds) {
    for (FullScreenAdKind kind : {FullScreenAdKind::Interstitial, FullScreenAdKind::Rewarded}) {
        SCOPED_TRACE(engine::EnumName(kind));
        auto ad = LoadOne(kind, "u");
        ASSERT_TRUE(ad);
        Heard heard;
        Listen(*ad, heard);
        std::vector<double> rewards;
        // Taken before Show, so the reward's time includes the wait until the ad opens. That is
        // why its tolerance is wider than the one between opened and closed, which are both
        // measured from events.
        const double start = eng().timeState().unscaledTime;
        ad->Show([&](engine::AdReward r) {
            EXPECT_EQ(r.amount, 1.0);
            rewards.push_back(eng().timeState().unscaledTime - start);
        });
        // Show uses the ad up at once, before anything has opened.
        EXPECT_FALSE(ad->CanShowAd());
        StepSeconds(3.5f);
        EXPECT_EQ(heard.events, (std::vector<std::string>{"opened", "impression", "paid 1000 USD", "closed"}));
        ASSERT_EQ(heard.times.size(), 4u);
        EXPECT_NEAR(heard.times[3] - heard.times[0], 3.0, 0.02);
        if (kind == FullScreenAdKind::Rewarded) {
            ASSERT_EQ(rewards.size(), 1u);
            EXPECT_NEAR(rewards[0], 2.0, 0.05);
        } else {
            EXPECT_TRUE(rewards.empty()) << "only a rewarded ad gives one";
        }
    }
    // Both kinds ran in this test, yet one reward is recorded: the interstitial was given a reward
    // callback too, and it was never called.
    EXPECT_EQ(ads().CallCount("Reward"), 1);
}

TEST_F(MobileAdsFullScreenTest, ShowScriptsFailSwallowOrPlayTheirTimedActionsOnUnscaledTime) {
    // Each Show of the unit takes the next entry: the first fails, the second gives no event at
    // all, the third plays its list. That list replaces the default actions, so no impression
    // appears in the third result, while "opened" comes without being listed.
    Script(R"({"u": {"shows": [{"fail": [4, "not now"]}, "swallow",
                               [{"at": 0.5, "do": "click"}, {"at": 1, "do": "paid", "value": 12345, "currency": "EUR"},
                                {"at": 1.5, "do": "close"}]]}})");
    // Stops scaled time altogether; actions timed by it would never fall due and the third ad
    // would stay open.
    eng().timeState().timeScale = 0.f;
    std::vector<std::vector<std::string>> seen;
    for (int i = 0; i < 3; ++i) {
        auto ad = LoadOne(FullScreenAdKind::Interstitial, "u");
        Heard heard;
        Listen(*ad, heard);
        ad->Show();
        StepSeconds(2.f);
        seen.push_back(heard.events);
        // Holds for the failed and the swallowed show as well: the attempt uses up the ad, not its
        // success.
        EXPECT_FALSE(ad->CanShowAd());
    }
    EXPECT_EQ(seen[0], std::vector<std::string>{"failed 4 not now"});
    EXPECT_TRUE(seen[1].empty());
    EXPECT_EQ(seen[2], (std::vector<std::string>{"opened", "clicked", "paid 12345 EUR", "closed"}));
}

TEST_F(MobileAdsFullScreenTest, TriggersActOnTheAdOnScreen) {
    // An empty list opens the ad and then does nothing, not even close it, which leaves the screen
    // to the triggers below.
    Script(R"({"u": {"shows": ["swallow", []]}})");
    EXPECT_FALSE(ads().TriggerClick()) << "no ad has opened";
    auto swallowed = LoadOne(FullScreenAdKind::Rewarded, "u");
    swallowed->Show();
    Step();
    EXPECT_EQ(ads().adOnScreen(), nullptr) << "a swallowed show never opens";
    auto ad = LoadOne(FullScreenAdKind::Rewarded, "u");
    Heard heard;
    Listen(*ad, heard);
    int rewards = 0;
    ad->Show([&](engine::AdReward r) {
        EXPECT_EQ(r.type, "gems");
        ++rewards;
    });
    Step();
    ASSERT_EQ(ads().adOnScreen(), ad);
    EXPECT_TRUE(ads().TriggerClick());
    EXPECT_TRUE(ads().TriggerImpression());
    EXPECT_TRUE(ads().TriggerPaid(7, "EUR"));
    EXPECT_TRUE(ads().TriggerClose());
    // The ad has left the screen by now, but the service still finds it and calls the callback
    // given to Show. Close therefore must not drop that callback.
    EXPECT_TRUE(ads().TriggerReward("gems", 3)) << "a reward after the close";
    EXPECT_EQ(heard.events, (std::vector<std::string>{"opened", "clicked", "impression", "paid 7 EUR", "closed"}));
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(ads().adOnScreen(), nullptr);
}

TEST_F(MobileAdsFullScreenTest, ADestroyedAdRaisesNothingAndItsUsesAreCountedAsErrors) {
    auto ad = LoadOne(FullScreenAdKind::Interstitial, "u");
    Heard heard;
    Listen(*ad, heard);
    ad->Show();
    Step();
    // One frame has brought the opening, impression and payment. The close of the default show is
    // due at 3 s, and the 4 s of stepping below prove that Destroy cancelled it.
    ad->Destroy();
    EXPECT_TRUE(ad->destroyed());
    StepSeconds(4.f);
    EXPECT_EQ(heard.events, (std::vector<std::string>{"opened", "impression", "paid 1000 USD"}))
        << "what was still to come never comes";
    EXPECT_EQ(ads().destroyedAdUses(), 0);
    // Returns true because the service still has an ad to act on, but raises nothing and counts as
    // one use of a destroyed ad. The Show below is the second; Destroy itself counts as none.
    EXPECT_TRUE(ads().TriggerClick());
    ad->Show();
    EXPECT_EQ(ads().destroyedAdUses(), 2);
    EXPECT_EQ(ads().CallCount("DestroyedAdUsed"), 2);
    EXPECT_TRUE(log().ContainsSubstring("show of a destroyed Interstitial ad of unit u"));
    EXPECT_EQ(heard.events.size(), 3u);
    EXPECT_FALSE(ad->CanShowAd());
}

TEST_F(MobileAdsFullScreenTest, TheJournalSectionHoldsLoadsShowsDestroysAndRewards) {
    // The "*" entry serves units without one of their own, here "r".
    Script(R"({"*": {"shows": [[{"at": 0, "do": "reward", "type": "coins", "amount": 2}, {"at": 0.1, "do": "close"}]]}})");
    auto ad = LoadOne(FullScreenAdKind::Rewarded, "r");
    ad->Show([](engine::AdReward) {});
    StepSeconds(0.5f);
    ad->Destroy();
    const nlohmann::json section = engine::ServiceJournal::Collect(eng())["admob"];
    std::vector<std::string> calls;
    for (auto& c : section) calls.push_back(c["call"].get<std::string>() + " " + c["arguments"].get<std::string>());
    // The load is recorded before an ad exists, so it carries no number; later entries name the ad
    // as #1. The close at 0.1 s leaves no entry.
    EXPECT_EQ(calls, (std::vector<std::string>{"LoadAd Rewarded r", "ShowAd Rewarded r #1", "Reward r #1 coins 2",
                                               "DestroyAd Rewarded r #1"}));
    EXPECT_TRUE(section[0].contains("time"));
}

TEST_F(MobileAdsFullScreenTest, ABadUnitScriptNamesItsKey) {
    std::string error;
    // The first element of "fail" has to be a numeric code, so the name is refused and the path
    // ends in fail[0]. The second script fails on an action word that full-screen ads do not know.
    EXPECT_FALSE(engine::ServiceScript::ApplyText(eng(), R"({"admob": {"units": {"u": {"loads": [{"fail": ["NoFill", "x"]}]}}}})",
                                                  "s.json", error));
    EXPECT_NE(error.find("s.json: key 'admob.units.u.loads[0].fail[0]'"), std::string::npos) << error;
    EXPECT_FALSE(engine::ServiceScript::ApplyText(eng(), R"({"admob": {"units": {"u": {"shows": [[{"at": 1, "do": "hide"}]]}}}})",
                                                  "s.json", error));
    EXPECT_NE(error.find("'admob.units.u.shows[0][0].do'"), std::string::npos) << error;
}

}  // namespace
