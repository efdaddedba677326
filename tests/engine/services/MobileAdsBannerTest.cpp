/*
 * Drives banner views through scripted loads and compares what they raise with fixed text. A test
 * usually applies a JSON script for a unit, creates a view, attaches listeners that write into a
 * Heard, calls LoadAd and steps frames until the answers are due. The unit's "loads" list picks
 * the answer and its "shows" list times what the ad does after it, so a banner's events follow the
 * load and need no Show. The calls recorded by the service are the second thing compared, through
 * Calls(). Listeners have to be attached before the load or trigger whose events they should
 * catch.
 */
#include "engine/services/MobileAdsBanner.h"

#include <gtest/gtest.h>

#include <mutex>

#include "engine/core/Time.h"
#include "engine/services/ServiceJournal.h"
#include "engine/services/ServiceScript.h"
#include "support/EngineFixture.h"

namespace {

using engine::AdSize;
using engine::BannerAdPosition;
using engine::BannerView;

class MobileAdsBannerTest : public testing_support::EngineTest {
protected:
    engine::MobileAdsService& ads() { return eng().Module<engine::MobileAdsService>(); }
    // Wraps the units object in the admob section, so callers write just the part that varies. A
    // fatal assertion leaves this helper and not the calling test: after a rejected script the
    // test runs on with the failure recorded.
    void Script(const std::string& unitsJson) {
        std::string error;
        ASSERT_TRUE(engine::ServiceScript::ApplyText(eng(), R"({"admob": {"units": )" + unitsJson + "}}", "s.json", error))
            << error;
    }

    // Every event of a view, as text, with the unscaled time it came at (-1 off the main thread).
    struct Heard {
        // Under worker delivery events arrive on another thread while the test reads the list, so
        // writer and reader both take this lock.
        std::mutex mutex;
        std::vector<std::string> events;
        std::vector<double> times;
        void Add(engine::Engine& e, std::string what) {
            std::lock_guard lock(mutex);
            events.push_back(std::move(what));
            // The engine clock is read on the main thread alone; -1 doubles as the mark that an
            // event came from a worker. One push to each vector keeps times[i] paired with
            // events[i].
            times.push_back(e.IsMainThread() ? e.timeState().unscaledTime : -1.0);
        }
    };
    // Turns each event into one word plus its values, so a whole run compares as a list of
    // strings: 2500 micros in EUR becomes "paid 2500 EUR". The handlers hold h by reference, so it
    // must exist whenever the view raises something.
    void Listen(BannerView& v, Heard& h) {
        engine::Engine& e = eng();
        v.OnBannerAdLoaded.Add([&] { h.Add(e, "loaded"); });
        v.OnBannerAdLoadFailed.Add([&](engine::AdError err) { h.Add(e, "failed " + std::to_string(err.code) + " " + err.message); });
        v.OnAdPaid.Add([&](engine::AdValue val) { h.Add(e, "paid " + std::to_string(val.micros) + " " + val.currencyCode); });
        v.OnAdImpressionRecorded.Add([&] { h.Add(e, "impression"); });
        v.OnAdClicked.Add([&] { h.Add(e, "clicked"); });
        v.OnAdFullScreenContentOpened.Add([&] { h.Add(e, "opened"); });
        v.OnAdFullScreenContentClosed.Add([&] { h.Add(e, "closed"); });
    }
    std::vector<std::string> Calls() const {
        std::vector<std::string> out;
        // The cast is needed because ads() is not const; the calls are just read here. Api and
        // arguments are joined by one space, which is the form the expected strings use.
        for (auto& c : const_cast<MobileAdsBannerTest*>(this)->ads().Calls()) out.push_back(c.api + " " + c.arguments);
        return out;
    }
};

TEST_F(MobileAdsBannerTest, AViewHasItsSizeAndItsPlaceOrPoint) {
    auto banner = ads().CreateBannerView("banner-0", AdSize::Banner(), BannerAdPosition::Bottom);
    auto mrec = ads().CreateBannerView("mrecs-0", AdSize::MediumRectangle(), 30, 195);
    EXPECT_EQ(banner->size(), (AdSize{engine::AdSizeKind::Standard, 320, 50}));
    EXPECT_EQ(banner->position(), BannerAdPosition::Bottom);
    EXPECT_EQ(mrec->size(), (AdSize{engine::AdSizeKind::MediumRectangle, 300, 250}));
    EXPECT_FALSE(mrec->position().has_value());
    EXPECT_EQ(mrec->xDp(), 30);
    EXPECT_EQ(mrec->yDp(), 195);
    EXPECT_FALSE(banner->visible()) << "a new view waits for its Show";
    // The number after # counts views across units: the second view is #2 although it is the first
    // of its own unit. A view made with a point is recorded with "at x,y" in place of the
    // position's name.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"CreateBannerView banner-0 #1 320x50 bottom",
                                                 "CreateBannerView mrecs-0 #2 300x250 at 30,195"}));
    EXPECT_EQ(ads().BannerViews("banner-0").size(), 1u);
    EXPECT_TRUE(ads().BannerViews("other").empty());
}

TEST_F(MobileAdsBannerTest, TheAnchoredAdaptiveSizeTakesTheFullWidthOfTheScreenAsHeldNow) {
    struct Case {
        int w, h;
        float dpi;
        int width, height;
    };
    // Width is pixels divided by dpi/160, and height is 15 % of the screen's height in the same
    // unit, held between 50 and 90. At 480 dpi the divisor is 3: 1080 gives 360 wide, 1920 gives
    // 640 tall, and 15 % of that is 96, cut to 90. Turned round, 360 tall gives 54. In the third
    // row 15 % of 300 is 45, raised to 50.
    const Case cases[] = {
        {1080, 1920, 480.f, 360, 90},  // portrait: 640 dp tall, 15 % capped at 90
        {1920, 1080, 480.f, 640, 54},  // landscape: 360 dp tall
        {800, 300, 160.f, 800, 50},    // a short screen still gets 50
        {1080, 1920, 0.f, 1080, 90},   // no dpi: one unit per pixel
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " at " + std::to_string(c.dpi));
        // The screen is set before the view is made because the size is worked out from the screen
        // of that moment.
        eng().SetScreen(c.w, c.h, c.dpi);
        auto v = ads().CreateBannerView(
            "b", AdSize::CurrentOrientationAnchoredAdaptive(AdSize::kFullWidth), BannerAdPosition::Top);
        EXPECT_EQ(v->size().kind, engine::AdSizeKind::AnchoredAdaptive);
        EXPECT_EQ(v->size().width, c.width);
        EXPECT_EQ(v->size().height, c.height);
    }
}

// One scripted load and the events expected once the given time has passed. An empty list means
// that nothing may have been heard by then, not that nothing was checked.
struct LoadCase {
    const char* load;
    std::vector<std::string> events;
    float seconds;  // stepped before looking
};

TEST_F(MobileAdsBannerTest, EachLoadOutcomeAnswersAsScriptedAndAnAdRecordsItsImpression) {
    // "timeout" stands twice to pin its moment from both sides: silence at 9.5 s, the failure by
    // 10.5 s. "hang" stays silent for the whole 30 s, and "neither" raises no event at all,
    // neither loaded nor failed.
    const LoadCase cases[] = {
        {R"("ok")", {"loaded", "impression"}, 0.1f},
        {R"("no_fill")", {"failed 3 No fill."}, 0.1f},
        {R"({"fail": [0, "Internal error."]})", {"failed 0 Internal error."}, 0.1f},
        {R"("timeout")", {}, 9.5f},
        {R"("timeout")", {"failed 2 Network error: the request timed out."}, 10.5f},
        {R"("hang")", {}, 30.f},
        {R"("neither")", {}, 1.f},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.load);
        // The list has a single entry, so the load below gets this case's outcome.
        Script(std::string(R"({"u": {"loads": [)") + c.load + "]}}");
        auto v = ads().CreateBannerView("u", AdSize::Banner(), BannerAdPosition::Top);
        Heard h;
        Listen(*v, h);
        v->LoadAd({});
        EXPECT_TRUE(h.events.empty()) << "answers come on the next frame";
        StepSeconds(c.seconds);
        EXPECT_EQ(h.events, c.events);
        // In the 9.5 s timeout case the failure is still half a second away here. The extra second
        // of stepping passes that moment, so a Destroy that left the load pending would show up as
        // an added event.
        v->Destroy();
        StepSeconds(1.f);  // nothing of a destroyed view's load comes later
        EXPECT_EQ(h.events, c.events);
    }
}

TEST_F(MobileAdsBannerTest, ScriptedEventsFollowEachLoadOnUnscaledTime) {
    // The outer list has one entry per load. The first holds five timed actions, the second is
    // empty, and the "at" values are seconds counted from the ad's arrival.
    Script(R"({"u": {"shows": [[{"at": 0, "do": "impression"}, {"at": 0.5, "do": "click"},
                                {"at": 1, "do": "paid", "value": 2500, "currency": "EUR"},
                                {"at": 1.5, "do": "open"}, {"at": 2, "do": "close"}],
                               []]}})");
    engine::Time::SetTimeScale(0.f);  // the network's clock does not stop with the game's
    auto v = ads().CreateBannerView("u", AdSize::Banner(), BannerAdPosition::Top);
    Heard h;
    Listen(*v, h);
    v->LoadAd({});
    StepSeconds(3.f);
    EXPECT_EQ(h.events, (std::vector<std::string>{"loaded", "impression", "clicked", "paid 2500 EUR", "opened", "closed"}));
    ASSERT_EQ(h.times.size(), 6u);
    // Index 3 is the paid event at 1 s and index 0 the load itself; index 5 below is the close at
    // 2 s. The tolerance allows for actions being run on frame boundaries.
    EXPECT_NEAR(h.times[3] - h.times[0], 1.0, 0.05);
    EXPECT_NEAR(h.times[5] - h.times[0], 2.0, 0.05);
    // Only the texts are cleared. The times keep growing, so their indices no longer match the
    // events after this point.
    h.events.clear();
    v->LoadAd({});
    StepSeconds(3.f);
    EXPECT_EQ(h.events, (std::vector<std::string>{"loaded"})) << "the unit's second entry plays nothing";
}

TEST_F(MobileAdsBannerTest, ANewerLoadEndsWhatTheEarlierAdStillHadToDo) {
    Script(R"({"u": {"shows": [[{"at": 1, "do": "click"}]]}})");
    auto v = ads().CreateBannerView("u", AdSize::Banner(), BannerAdPosition::Top);
    Heard h;
    Listen(*v, h);
    v->LoadAd({});
    StepSeconds(0.5f);
    // The second load comes at 0.5 s, before the first ad's click at 1 s. At 1.2 s a surviving
    // first schedule would have clicked. The new ad's click is due about 1 s after its own load,
    // near 1.5 s, which the last step to 1.7 s passes.
    v->LoadAd({});
    StepSeconds(0.7f);
    EXPECT_EQ(h.events, (std::vector<std::string>{"loaded", "loaded"})) << "the first ad's click was due at 1 s";
    StepSeconds(0.5f);
    EXPECT_EQ(h.events, (std::vector<std::string>{"loaded", "loaded", "clicked"}));
}

TEST_F(MobileAdsBannerTest, ShowHideAndTheRequestsOfAViewAreKept) {
    auto v = ads().CreateBannerView("u", AdSize::Banner(), BannerAdPosition::Center);
    engine::AdRequest request;
    // Extras are checked in two places: kept unchanged in requests(), and written as key=value
    // pairs after the view's number in the recorded call.
    request.extras = {{"collapsible", "center"}, {"collapsible_request_id", "id-1"}};
    v->LoadAd(request);
    v->LoadAd({});
    v->Show();
    EXPECT_TRUE(v->visible());
    v->Hide();
    EXPECT_FALSE(v->visible());
    EXPECT_EQ(v->loads(), 2);
    ASSERT_EQ(v->requests().size(), 2u);
    EXPECT_EQ(v->requests()[0].extras, request.extras);
    EXPECT_TRUE(v->requests()[1].extras.empty());
    v->Destroy();
    // A Show after Destroy is still recorded, as the last entry of the list below, and is logged,
    // but it must not change visible().
    v->Show();
    EXPECT_FALSE(v->visible()) << "a destroyed view stays off screen";
    EXPECT_TRUE(log().ContainsSubstring("show of the destroyed banner view u #1"));
    EXPECT_EQ(Calls(), (std::vector<std::string>{
                           "CreateBannerView u #1 320x50 center",
                           "LoadBannerView u #1 collapsible=center collapsible_request_id=id-1",
                           "LoadBannerView u #1", "ShowBannerView u #1", "HideBannerView u #1",
                           "DestroyBannerView u #1", "ShowBannerView u #1"}));
    const nlohmann::json section = engine::ServiceJournal::Collect(eng())["admob"];
    ASSERT_EQ(section.size(), 7u);
    // Index 3 is the first Show, after one create and two loads. The late Show on the destroyed
    // view is index 6.
    EXPECT_EQ(section[3]["call"], "ShowBannerView");
}

TEST_F(MobileAdsBannerTest, TriggersActOnTheUnitsNewestLiveView) {
    EXPECT_FALSE(ads().TriggerBanner("u", engine::AdShowAction::Click));
    auto first = ads().CreateBannerView("u", AdSize::Banner(), BannerAdPosition::Top);
    auto second = ads().CreateBannerView("u", AdSize::Banner(), BannerAdPosition::Top);
    Heard a, b;
    Listen(*first, a);
    Listen(*second, b);
    // Neither view has loaded anything: a trigger needs a live view, not an ad. The events are
    // compared without a Step in between, so they have to be raised inside the trigger call.
    EXPECT_TRUE(ads().TriggerBanner("u", engine::AdShowAction::Paid, 700, "JPY"));
    second->Destroy();
    // With the newest view destroyed, the same unit falls back to the older one; once that is gone
    // too, the trigger returns false.
    EXPECT_TRUE(ads().TriggerBanner("u", engine::AdShowAction::Click));
    EXPECT_EQ(b.events, (std::vector<std::string>{"paid 700 JPY"}));
    EXPECT_EQ(a.events, (std::vector<std::string>{"clicked"}));
    first->Destroy();
    EXPECT_FALSE(ads().TriggerBanner("u", engine::AdShowAction::Click));
}

TEST_F(MobileAdsBannerTest, UnderWorkerDeliveryTheViewsEventsComeFromTheWorker) {
    ads().SetDelivery(engine::ServiceDelivery::Worker);
    auto v = ads().CreateBannerView("u", AdSize::Banner(), BannerAdPosition::Top);
    Heard h;
    Listen(*v, h);
    v->LoadAd({});
    // The worker's timing is not fixed by frames, so the test polls. The limit of 60 frames turns
    // a missing event into a failed comparison instead of an endless loop.
    for (int i = 0; i < 60; ++i) {
        Step();
        // Taken after Step and released at the end of each pass; holding it through Step would
        // keep the worker from adding its events.
        std::lock_guard lock(h.mutex);
        if (h.events.size() == 2) break;
    }
    std::lock_guard lock(h.mutex);
    EXPECT_EQ(h.events, (std::vector<std::string>{"loaded", "impression"}));
    EXPECT_EQ(h.times, (std::vector<double>{-1.0, -1.0}));
}

TEST_F(MobileAdsBannerTest, OnlyTheFirstNetworksScriptsKnowTheOpenWord) {
    std::string error;
    EXPECT_TRUE(engine::ServiceScript::ApplyText(eng(), R"({"admob": {"units": {"u": {"shows": [[{"at": 1, "do": "open"}]]}}}})",
                                                 "s.json", error))
        << error;
    // The same action is accepted under "admob" and refused under "max". The reported path leads
    // to the first action of the first show entry, which is what the two zeros mean.
    EXPECT_FALSE(engine::ServiceScript::ApplyText(eng(), R"({"max": {"units": {"u": {"shows": [[{"at": 1, "do": "open"}]]}}}})",
                                                  "s.json", error));
    EXPECT_NE(error.find("'max.units.u.shows[0][0].do'"), std::string::npos) << error;
}

}  // namespace
