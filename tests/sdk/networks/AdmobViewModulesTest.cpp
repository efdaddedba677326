/*
 * Drives the banner, collapsible banner and MREC modules of the first network through simulated
 * loads, shows and clicks, and checks views, load times, events and callback states. Start builds
 * the bridge and waits for the three modules, not for an ad, so a test that needs one steps until
 * its event or log line appears. The formats differ in what starts a load: a banner loads by
 * itself and reloads on its interval, a collapsible one loads at a show, and an MREC loads by
 * itself, stays hidden and reloads while shown.
 */
#include "sdk/networks/AdmobViewModules.h"

#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <set>
#include <stdexcept>

#include "engine/core/Time.h"
#include "engine/services/AnalyticsService.h"
#include "tests/sdk/AdBridgeFixture.h"

using namespace QUAV;
using engine::BannerAdPosition;
using engine::BannerView;
using testing_support::SeenEvent;
using testing_support::ShowLog;
using S = AdUnitState;
using E = AdUnitEvent;

namespace {

// The first network's in-layout units, each format's list led by a unit of the simulated network
// so that indexes and networks are checked too: Banner [base, banner-0], Collapse [collapse-0,
// collapse-1], MRecs [base, mrecs-0 at (50 %, 50 %)]. The screen is 1080 x 1920 at 480 dpi.
class AdmobViewTest : public testing_support::AdBridgeTest {
protected:
    // Index 0 of both lists belongs to the simulated base network, so the units under test sit at
    // 1.
    static constexpr int kBanner = 1, kMrec = 1;

    // `beforeModules` runs once the bridge is made, before the network's modules are.
    void Start(std::function<void()> beforeModules = nullptr) {
        Units({{AD_TYPE::Banner, {{AD_NETWORK::Base, "base-banner"}, {AD_NETWORK::Admob, "banner-0"}}},
               {AD_TYPE::Collapse, {{AD_NETWORK::Admob, "collapse-0"}, {AD_NETWORK::Admob, "collapse-1"}}},
               {AD_TYPE::MRecs, {{AD_NETWORK::Base, "base-mrecs"}, {AD_NETWORK::Admob, "mrecs-0"}}}});
        data().adUnits.At(AD_TYPE::MRecs).AdUnitDatas[kMrec].Position = {50.f, 50.f};
        eng().SetScreen(1080, 1920, 480.f);
        MakeBridge();
        // Intervals are set through the bridge, so it must exist already; but the modules begin
        // loading as soon as they are made, so the interval has to be known before that.
        if (beforeModules) beforeModules();
        for (AD_TYPE t : {AD_TYPE::Banner, AD_TYPE::Collapse, AD_TYPE::MRecs}) Watch(t);
        // The modules appear over several frames. Ads may still be on their way when this returns.
        ASSERT_TRUE(StepUntil([&] { return banner() && collapse() && mrecs(); }));
    }
    template <class M>
    M* ModuleOf(AD_TYPE t) {
        // The result is null until the format's module is registered, which is what the wait in
        // Start polls for.
        const auto* m = bridge().GetModule(AD_NETWORK::Admob)->AdUnitModule().Find(t);
        return m ? dynamic_cast<M*>(m->Get()) : nullptr;
    }
    AdUnitModuleBanner_Admob* banner() { return ModuleOf<AdUnitModuleBanner_Admob>(AD_TYPE::Banner); }
    AdUnitModuleCollapse_Admob* collapse() { return ModuleOf<AdUnitModuleCollapse_Admob>(AD_TYPE::Collapse); }
    AdUnitModuleMrecs_Admob* mrecs() { return ModuleOf<AdUnitModuleMrecs_Admob>(AD_TYPE::MRecs); }

    void Script(const std::string& unitsJson) {
        std::string fault;
        ASSERT_TRUE(firstNetwork().unitScript().Read(nlohmann::json::parse(unitsJson), "admob.units",
                                                     engine::MobileAdsService::UnitRules(), fault))
            << fault;
    }
    // The unit's view (it must have exactly one).
    std::shared_ptr<BannerView> View(const std::string& unit) {
        // A unit has no view before its first load, so callers that poll must allow for null.
        auto views = firstNetwork().BannerViews(unit);
        EXPECT_LE(views.size(), 1u) << unit << ": a view is made once";
        return views.empty() ? nullptr : views.back();
    }
    int Loads(const std::string& unit) {
        auto v = View(unit);
        return v ? v->loads() : 0;
    }
    // Unscaled times of the unit's loads.
    std::vector<double> LoadTimes(const std::string& unit) {
        std::vector<double> out;
        // The space after the unit id stops one id from matching a longer one that begins with it.
        // Unscaled times make the waits comparable with real seconds even when a test changes the
        // time scale.
        for (auto& c : firstNetwork().Calls())
            if (c.api == "LoadBannerView" && c.arguments.rfind(unit + " ", 0) == 0) out.push_back(c.unscaledTime);
        return out;
    }
    std::vector<SeenEvent> Admob(AD_TYPE format, E event) const {
        std::vector<SeenEvent> out;
        for (auto& e : events_)
            if (e.format == format && e.event == event && e.network == AD_NETWORK::Admob) out.push_back(e);
        return out;
    }
    int Sent(const std::string& name) {
        int n = 0;
        for (auto& e : eng().Module<engine::AnalyticsService>().Journal()) n += e.name == name;
        return n;
    }
};

// ---------------------------------------------------------------- the MREC's place

struct MrecPlaceCase {
    const char* name;
    BannerPosition mrecs, banner;
    float dpi;
    // No value means that the view was placed by a point, and then x and y hold the expected
    // corner in dp. Otherwise x and y are not looked at.
    std::optional<BannerAdPosition> place;
    int x, y;
    bool warned;
};

TEST_F(AdmobViewTest, TheMrecGoesToItsPointOrToTheBannersPlace) {
    // A point of 50 % is taken of the space left beside the 300 x 250 ad. At 480 dpi a dp is 3
    // pixels, so the screen is 360 x 640 dp, giving (360 - 300) / 2 = 30 and (640 - 250) / 2 =
    // 195. Without a dpi, 160 is used and a dp is one pixel: (1080 - 300) / 2 = 390 and (1920 -
    // 250) / 2 = 835.
    const MrecPlaceCase cases[] = {
        {"custom at 480 dpi", BannerPosition::Custom, BannerPosition::TopLeft, 480.f, std::nullopt, 30, 195, false},
        {"custom without a dpi", BannerPosition::Custom, BannerPosition::TopLeft, 0.f, std::nullopt, 390, 835, true},
        {"not custom: the banner's place", BannerPosition::TopRight, BannerPosition::BottomLeft, 480.f,
         BannerAdPosition::BottomLeft, 0, 0, false},
        {"centre side: the top centre", BannerPosition::Centered, BannerPosition::CenterRight, 480.f,
         BannerAdPosition::Top, 0, 0, false},
    };
    data().MrecsPosition = BannerPosition::Custom;
    Start();
    for (const MrecPlaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        data().MrecsPosition = c.mrecs;
        // Matters in the rows whose MREC position is not Custom: the place then follows the
        // banner's setting, so the MREC's own TopRight does not appear in the result.
        data().BannerPosition = c.banner;
        eng().SetScreen(1080, 1920, c.dpi);
        log().Clear();
        // A view is made once: a fresh module places a fresh unit.
        const std::string unit = std::string("mrecs-") + c.name;
        data().adUnits.At(AD_TYPE::MRecs).AdUnitDatas[kMrec].UnitId = unit;
        // The position settings are read at this call, and the view exists as soon as it returns,
        // so no frame has to pass before the checks.
        mrecs()->Load(kMrec);
        auto v = View(unit);
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->size(), engine::AdSize::MediumRectangle());
        EXPECT_EQ(v->position(), c.place);
        if (!c.place) {
            EXPECT_EQ(v->xDp(), c.x);
            EXPECT_EQ(v->yDp(), c.y);
        }
        EXPECT_EQ(log().ContainsSubstring("custom MRecs position uses 160"), c.warned);
    }
}

// ---------------------------------------------------------------- banner

struct BannerShowCase {
    // Also becomes the last part of the test's name, where gtest does not accept spaces or
    // punctuation.
    const char* name;
    bool defaultShow, cheat;
    // The second flag is read after the minute of refreshes that follows the show, not right after
    // the show.
    bool visibleAfterLoad, visibleAfterShow;
    // With 30 s between loads, 61 s take in the first load and those near 30 s and 60 s, which
    // makes 3. The cheat build schedules no refresh and stays at 1.
    int loadsAfterMinute;  // with a 30 s interval
};

class AdmobBannerShowTest : public AdmobViewTest, public testing::WithParamInterface<BannerShowCase> {};

TEST_P(AdmobBannerShowTest, TheShownFlagDecidesWhatEachLoadDoesWithTheView) {
    const BannerShowCase& c = GetParam();
    // Set before Start, because the first load already decides by these flags whether the view is
    // shown.
    data().BannerDefaultShow = c.defaultShow;
    data().CHEAT_BUILD = c.cheat;
    data().BannerPosition = BannerPosition::BottomCenter;
    Start([&] { bridge().SetCappingTime([] { return 30.f; }, AD_TYPE::Banner, false, kBanner); });
    ASSERT_TRUE(StepUntil([&] { return log().Contains("[Pelmar3rdLib]==>Load ad Banner  loaded "); }));
    EXPECT_TRUE(log().Contains("[Pelmar3rdLib]==> Start load Banner ID:banner-0 <=="));
    auto v = View("banner-0");
    EXPECT_EQ(v->size(), engine::AdSize::Banner());
    EXPECT_EQ(v->position(), BannerAdPosition::Bottom);
    EXPECT_TRUE(banner()->IsLoaded(kBanner));
    EXPECT_EQ(v->visible(), c.visibleAfterLoad);
    ShowLog heard;
    ASSERT_TRUE(banner()->Show(kBanner, heard.Callback(), "shop"));
    EXPECT_TRUE(v->visible());
    StepSeconds(61.f);
    EXPECT_EQ(Loads("banner-0"), c.loadsAfterMinute);
    // The cheat row is still visible here because no refresh has come to hide it again; the
    // explicit load below does.
    EXPECT_EQ(v->visible(), c.visibleAfterShow);
    EXPECT_TRUE(heard.states.empty()) << "the banner answers no Open";
    // A load asked for on its own: the cheat build hides the view even after a show.
    banner()->Load(kBanner);
    Step(3);
    // Outside the cheat build, Show has set the flag, so another load leaves the view visible even
    // where it was hidden by default.
    EXPECT_EQ(v->visible(), !c.cheat);
}

INSTANTIATE_TEST_SUITE_P(Cases, AdmobBannerShowTest,
                         testing::Values(BannerShowCase{"ShownByDefault", true, false, true, true, 3},
                                         BannerShowCase{"HiddenByDefault", false, false, false, true, 3},
                                         BannerShowCase{"CheatBuildHidesAtLoadAndSchedulesNothing", true, true, false, true, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdmobViewTest, ABannerRefreshesOnScaledTimeAndStaysHiddenAfterHide) {
    data().BannerDefaultShow = true;
    data().BannerPosition = BannerPosition::BottomCenter;
    Start([&] { bridge().SetCappingTime([] { return 30.f; }, AD_TYPE::Banner, false, kBanner); });
    engine::Time::SetTimeScale(2.f);
    ASSERT_TRUE(StepUntil([&] { return View("banner-0") && View("banner-0")->visible(); }));
    banner()->Hide(kBanner);
    // The wait runs on scaled time: 30 s at double speed pass in 15 s of real time. Loads
    // therefore fall at about 0, 15 and 30 s, three within these 31 s, and the next would come at
    // 45 s.
    StepSeconds(31.f);  // 62 s of game time
    const std::vector<double> at = LoadTimes("banner-0");
    ASSERT_EQ(at.size(), 3u);
    EXPECT_NEAR(at[1] - at[0], 15.0, 0.2) << "30 s of game time at twice the speed";
    EXPECT_NEAR(at[2] - at[1], 15.0, 0.2);
    EXPECT_FALSE(View("banner-0")->visible()) << "refresh loads leave a hidden banner hidden";
    // Later loads reuse the view with its first size and place.
    data().BannerPosition = BannerPosition::TopLeft;
    // Size and position are changed together and then ignored by the load, since the view already
    // exists; a new setting does not reach a view that was made earlier.
    data().IsAdptiveBanner = true;
    banner()->Load(kBanner);
    EXPECT_EQ(firstNetwork().BannerViews("banner-0").size(), 1u);
    EXPECT_EQ(View("banner-0")->size(), engine::AdSize::Banner());
    EXPECT_EQ(View("banner-0")->position(), BannerAdPosition::Bottom);
}

TEST_F(AdmobViewTest, AnIntervalOfZeroReloadsTheBannerAtTheNextFrameAfterEachLoad) {
    Start([&] { bridge().SetCappingTime([] { return 0.f; }, AD_TYPE::Banner, false, kBanner); });
    ASSERT_TRUE(StepUntil([&] { return Loads("banner-0") >= 2; }));
    std::vector<int64_t> frames;
    for (auto& c : firstNetwork().Calls())
        if (c.api == "LoadBannerView" && c.arguments.rfind("banner-0", 0) == 0) frames.push_back(c.frame);
    Step(20);
    // The wait above guarantees at least two loads, so the list is not empty. Counting starts at
    // the latest of them, and the loop then measures the gaps that arose during the 20 frames.
    int64_t last = frames.back();
    for (auto& c : firstNetwork().Calls())
        if (c.api == "LoadBannerView" && c.arguments.rfind("banner-0", 0) == 0 && c.frame > last) {
            // The answer comes the frame after the load, the job runs, the routine waits one frame.
            EXPECT_LE(c.frame - last, 4) << "a reload soon after each load";
            last = c.frame;
        }
    // At most 4 frames between loads leave room for 20 / 4 = 5 more on top of the first two; six
    // in total is asked for.
    EXPECT_GE(Loads("banner-0"), 6);
}

TEST_F(AdmobViewTest, AThrowingIntervalIsLoggedAndTheRefreshSkippedWhileTheBannerKeepsItsAd) {
    data().BannerDefaultShow = true;
    Start([&] {
        // The return type must be written out: a lambda that only throws would be deduced as void
        // and would not fit a function returning float.
        bridge().SetCappingTime([]() -> float { throw std::invalid_argument("'thirty' is not a number"); },
                                AD_TYPE::Banner, false, kBanner);
    });
    ASSERT_TRUE(StepUntil([&] { return log().Contains("[Pelmar3rdLib]==>Load ad Banner  loaded "); }));
    StepSeconds(70.f);
    EXPECT_TRUE(log().ContainsSubstring("The capping interval of Banner unit 1 could not be read"));
    // 70 s without a second load show that the refresh is dropped and not tried again with some
    // default interval.
    EXPECT_EQ(Loads("banner-0"), 1);
    EXPECT_TRUE(View("banner-0")->visible()) << "the unit keeps its ad";
}

TEST_F(AdmobViewTest, BannerEventsCarryTheUnitAndThePlacementAndPaidValuesAreChecked) {
    Start();
    ASSERT_TRUE(StepUntil([&] { return !Admob(AD_TYPE::Banner, E::OnLoaded).empty(); }));
    const SeenEvent loaded = Admob(AD_TYPE::Banner, E::OnLoaded)[0];
    ASSERT_EQ(loaded.data.size(), 3u);
    EXPECT_EQ(loaded.Text(0), "banner-0");
    EXPECT_FALSE(loaded.data[1].has_value());
    // Before any show the placement reads "none". After the accepted show below, the click's
    // placement item is empty instead, even though "shop" was passed.
    EXPECT_EQ(loaded.Text(2), "none");
    ShowLog heard;
    ASSERT_TRUE(banner()->Show(kBanner, heard.Callback(), "shop"));
    ASSERT_TRUE(firstNetwork().TriggerBanner("banner-0", engine::AdShowAction::Click));
    // The amount is in millionths of the currency, so 12345 stands for 0.012345 EUR.
    ASSERT_TRUE(firstNetwork().TriggerBanner("banner-0", engine::AdShowAction::Paid, 12345, "EUR"));
    Step(4);
    // The paid value reaches listeners as an event and the analytics journal as an entry, but the
    // show callback hears only the click.
    EXPECT_EQ(heard.States(), (std::vector<S>{S::Click}));
    ASSERT_EQ(heard.states.size(), 1u);
    EXPECT_EQ(heard.states[0].first, kBanner);
    const auto clicks = Admob(AD_TYPE::Banner, E::OnClick);
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_FALSE(clicks[0].data[2].has_value()) << "no placement after the first accepted show";
    const auto paid = Admob(AD_TYPE::Banner, E::OnPaid);
    ASSERT_EQ(paid.size(), 1u);
    // This form of any_cast throws if the item holds another type, so it checks the type of the
    // payload as well as the amount.
    EXPECT_EQ(std::any_cast<engine::AdValue>(paid[0].data[1]).micros, 12345);
    EXPECT_TRUE(log().Contains("[Pelmar3rdLib]==> ad Banner paid! <=="));
    EXPECT_TRUE(log().Contains("[Pelmar3rdLib]==>Click ad Banner success! <=="));
    // Stepping is needed because the analytics entry may come some frames after the paid event.
    EXPECT_TRUE(StepUntil([&] { return Sent("CHECK_REV") == 1; }, 60));
}

TEST_F(AdmobViewTest, FailedBannerLoadsRetryWithDoublingWaitsWithoutEnd) {
    Script(R"({"banner-0": {"loads": [{"fail": [2, "Network error."]}, "no_fill", "no_fill", "ok"]}})");
    Start();
    // The waits of 2, 4 and 8 s add up to 14 s, so 16 s reach the fourth load and leave time for
    // its answer.
    StepSeconds(16.f);
    const std::vector<double> at = LoadTimes("banner-0");
    ASSERT_EQ(at.size(), 4u);
    EXPECT_NEAR(at[1] - at[0], 2.0, 0.15);
    EXPECT_NEAR(at[2] - at[1], 4.0, 0.15);
    EXPECT_NEAR(at[3] - at[2], 8.0, 0.15);
    EXPECT_TRUE(log().Contains("[Pelmar3rdLib]==>Load ad Banner  failed, code: 2 <=="));
    EXPECT_EQ(Admob(AD_TYPE::Banner, E::OnLoadFailed).size(), 3u);
    // The count is kept by unit id and goes back to 0 after a success, so the next failure would
    // wait 2 s again. The native module's count, in contrast, survives a success.
    EXPECT_EQ(banner()->_unitRetryAttemps["banner-0"], 0.f) << "a load starts the series again";
}

TEST_F(AdmobViewTest, AUnitIdListedTwiceFailsTheStartAtItsSecondEntry) {
    Units({{AD_TYPE::Banner, {{AD_NETWORK::Admob, "banner-0"}, {AD_NETWORK::Admob, "banner-0"}}}});
    // Start is not used, as it replaces the unit list and waits for all three modules. A fixed
    // half second gives the start-up time to reach the second entry.
    MakeBridge();
    StepSeconds(0.5f);
    EXPECT_TRUE(log().ContainsSubstring("An entry with the same unit id has already been added: banner-0"));
    // The first entry had already been set up when the second was refused, so its view remains.
    EXPECT_EQ(firstNetwork().BannerViews("banner-0").size(), 1u);
}

// ---------------------------------------------------------------- collapsible banner

TEST_F(AdmobViewTest, TheCollapsibleBannerLoadsAtEachShowWithANewRequestId) {
    data().CollapsePosition = BannerPosition::BottomCenter;
    Start();
    Step(5);
    // No view exists yet, while IsLoaded below says true all the same; the show itself is what
    // loads the ad.
    EXPECT_EQ(View("collapse-0"), nullptr) << "no load at Init";
    EXPECT_TRUE(collapse()->IsLoaded(0)) << "always answers loaded";
    ASSERT_TRUE(collapse()->Show(0, nullptr, ""));
    ASSERT_TRUE(collapse()->Show(0, nullptr, ""));
    auto v = View("collapse-0");
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->size(), engine::AdSize::Banner());
    EXPECT_EQ(v->position(), BannerAdPosition::Bottom);
    const auto requests = v->requests();
    ASSERT_EQ(requests.size(), 2u);
    // The form of a random version 4 UUID: the third group starts with 4 and the fourth with 8, 9,
    // a or b.
    const std::regex uuid("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$");
    std::set<std::string> ids;
    for (const auto& r : requests) {
        ASSERT_EQ(r.extras.size(), 2u);
        EXPECT_EQ(r.extras[0], (std::pair<std::string, std::string>{"collapsible", "bottom"}));
        EXPECT_EQ(r.extras[1].first, "collapsible_request_id");
        EXPECT_TRUE(std::regex_match(r.extras[1].second, uuid)) << r.extras[1].second;
        ids.insert(r.extras[1].second);
    }
    // A set drops duplicates, so a size of 2 means that the two requests carried different ids.
    EXPECT_EQ(ids.size(), 2u);
    Step(3);
    EXPECT_TRUE(v->visible()) << "whichever ad arrives is shown";
}

TEST_F(AdmobViewTest, TheCollapsibleBannerAnswersWatchedOpenAndClosedFromItsView) {
    // Times are seconds into the shown ad. The last action comes at 1.5 s, and the 2 s stepped
    // below cover it. The impression is what the callback hears as Watched.
    Script(R"({"collapse-0": {"shows": [[{"at": 0, "do": "impression"}, {"at": 0.5, "do": "open"},
                                         {"at": 1, "do": "click"}, {"at": 1.5, "do": "close"}]]}})");
    Start();
    ShowLog heard;
    ASSERT_TRUE(collapse()->Show(0, heard.Callback(), "menu"));
    StepSeconds(2.f);
    EXPECT_EQ(heard.States(), (std::vector<S>{S::Watched, S::Open, S::Click, S::Closed}));
    EXPECT_TRUE(log().Contains("Banner view recorded an impression."));
    EXPECT_TRUE(log().Contains("Banner view full screen content opened."));
    EXPECT_TRUE(log().Contains("Banner view full screen content closed."));
    const auto closed = Admob(AD_TYPE::Collapse, E::OnClosed);
    ASSERT_EQ(closed.size(), 1u);
    EXPECT_EQ(closed[0].data.size(), 1u) << "the unit id only";
    EXPECT_EQ(closed[0].Text(0), "collapse-0");
}

TEST_F(AdmobViewTest, ACollapsibleBannerHiddenWhileItsRetryWaitsComesBackWhenTheRetryLoads) {
    Script(R"({"collapse-0": {"loads": ["no_fill", "ok"]}})");
    Start();
    ASSERT_TRUE(collapse()->Show(0, nullptr, ""));
    ASSERT_TRUE(StepUntil([&] { return !Admob(AD_TYPE::Collapse, E::OnLoadFailed).empty(); }));
    // Hide does not cancel the pending retry. The first retry waits 2 s, so after 2.5 s the second
    // load has arrived and has made the view visible again.
    collapse()->Hide(0);
    EXPECT_FALSE(View("collapse-0")->visible());
    StepSeconds(2.5f);
    EXPECT_EQ(Loads("collapse-0"), 2);
    EXPECT_TRUE(View("collapse-0")->visible());
}

TEST_F(AdmobViewTest, TwoFailingCollapsibleUnitsLeaveOnePendingRetryForTheLaterOne) {
    // The entry named "*" serves both units here: each fails its first load and would succeed at
    // the second.
    Script(R"({"*": {"loads": ["no_fill", "ok"]}})");
    Start();
    ASSERT_TRUE(collapse()->Show(0, nullptr, ""));
    StepSeconds(0.5f);
    ASSERT_TRUE(collapse()->Show(1, nullptr, ""));
    StepSeconds(0.5f);
    EXPECT_EQ(Admob(AD_TYPE::Collapse, E::OnLoadFailed).size(), 2u);
    // The module holds a single waiting routine. Unit 0 failed first and was due after 2 s, but
    // the failure of unit 1 half a second later took its place, so one retry is left.
    EXPECT_TRUE(collapse()->waitReload.IsRunning());
    StepSeconds(5.f);
    EXPECT_EQ(Loads("collapse-0"), 1) << "its retry was stopped by the later failure";
    EXPECT_EQ(Loads("collapse-1"), 2);
    EXPECT_TRUE(View("collapse-1")->visible());
}

// ---------------------------------------------------------------- MREC

TEST_F(AdmobViewTest, AShownMrecOpensAndReloadsEveryIntervalOpeningAfterEachLoad) {
    Start([&] { bridge().SetCappingTime([] { return 30.f; }, AD_TYPE::MRecs, false, kMrec); });
    ASSERT_TRUE(StepUntil([&] { return !Admob(AD_TYPE::MRecs, E::OnLoaded).empty(); }));
    EXPECT_FALSE(View("mrecs-0")->visible()) << "an MREC starts hidden";
    // Longer than the 30 s interval, so a reload chain already running for the hidden view would
    // show up as a second load.
    StepSeconds(40.f);
    EXPECT_EQ(Loads("mrecs-0"), 1) << "a hidden MREC does not reload";
    ShowLog heard;
    ASSERT_TRUE(mrecs()->Show(kMrec, heard.Callback(), "p"));
    EXPECT_EQ(heard.States(), (std::vector<S>{S::Open}));
    EXPECT_TRUE(View("mrecs-0")->visible());
    // Counted from the show, reloads come at 30 and 60 s. With the load made at the start that
    // makes three, and the callback hears Open once for the show and once for each reload.
    StepSeconds(61.f);
    const std::vector<double> at = LoadTimes("mrecs-0");
    ASSERT_EQ(at.size(), 3u);
    // The first gap is left out because it contains the 40 hidden seconds as well as a full
    // interval.
    EXPECT_NEAR(at[2] - at[1], 30.0, 0.2);
    EXPECT_EQ(heard.States(), (std::vector<S>{S::Open, S::Open, S::Open}));
    const auto showed = Admob(AD_TYPE::MRecs, E::OnShowed);
    ASSERT_EQ(showed.size(), 3u);
    EXPECT_FALSE(showed[0].data[1].has_value());
    mrecs()->Hide(kMrec);
    // The wait begun at the last reload ends 90 s after the show and falls inside these 31 s. It
    // still loads once; finding the view hidden, it starts no further wait.
    StepSeconds(31.f);
    EXPECT_EQ(Loads("mrecs-0"), 4) << "the running wait still reloads once";
    EXPECT_FALSE(View("mrecs-0")->visible());
    StepSeconds(31.f);
    EXPECT_EQ(Loads("mrecs-0"), 4) << "and the chain ends there";
}

TEST_F(AdmobViewTest, HidingAnMrecWithAnIntervalOfZeroReloadsItAtOnceAndItStaysHidden) {
    Start([&] { bridge().SetCappingTime([] { return 0.f; }, AD_TYPE::MRecs, false, kMrec); });
    ASSERT_TRUE(StepUntil([&] { return !Admob(AD_TYPE::MRecs, E::OnLoaded).empty(); }));
    ASSERT_TRUE(mrecs()->Show(kMrec, nullptr, ""));
    Step(5);
    const int before = Loads("mrecs-0");
    mrecs()->Hide(kMrec);
    // Checked without a step in between, so the load happens inside Hide itself. It is the only
    // one: a second later the count is unchanged.
    EXPECT_EQ(Loads("mrecs-0"), before + 1);
    StepSeconds(1.f);
    EXPECT_EQ(Loads("mrecs-0"), before + 1);
    EXPECT_FALSE(View("mrecs-0")->visible());
}

TEST_F(AdmobViewTest, AThrowingMrecIntervalSkipsEachReloadStepAndTheMrecKeepsItsAd) {
    // Counts how often the interval was asked for, which proves below that the throwing function
    // was really reached and not just skipped.
    int reads = 0;
    Start([&] {
        bridge().SetCappingTime([&reads]() -> float {
            ++reads;
            throw std::invalid_argument("'ten' is not a number");
        }, AD_TYPE::MRecs, false, kMrec);
    });
    ASSERT_TRUE(StepUntil([&] { return !Admob(AD_TYPE::MRecs, E::OnLoaded).empty(); }));
    ShowLog heard;
    ASSERT_TRUE(mrecs()->Show(kMrec, heard.Callback(), ""));
    StepSeconds(30.f);
    EXPECT_GE(reads, 1);
    EXPECT_TRUE(log().ContainsSubstring("The capping interval of MRecs unit 1 could not be read"));
    // A single Open comes from the show; without a reload there is no further one.
    EXPECT_EQ(heard.States(), (std::vector<S>{S::Open}));
    EXPECT_EQ(Loads("mrecs-0"), 1);
    EXPECT_TRUE(View("mrecs-0")->visible());
    mrecs()->Hide(kMrec);
    EXPECT_EQ(Loads("mrecs-0"), 1) << "no reload at the hide either";
    EXPECT_FALSE(View("mrecs-0")->visible());
}

TEST_F(AdmobViewTest, TwoMrecShowsMakeTwoReloadChains) {
    Start([&] { bridge().SetCappingTime([] { return 10.f; }, AD_TYPE::MRecs, false, kMrec); });
    ASSERT_TRUE(StepUntil([&] { return !Admob(AD_TYPE::MRecs, E::OnLoaded).empty(); }));
    ASSERT_TRUE(mrecs()->Show(kMrec, nullptr, ""));
    ASSERT_TRUE(mrecs()->Show(kMrec, nullptr, ""));
    StepSeconds(10.5f);
    // The first load plus one reload from each of two chains gives 3, and ten seconds later two
    // more give 5. With a single chain the counts would be 2 and 3.
    EXPECT_EQ(Loads("mrecs-0"), 3);
    StepSeconds(10.f);
    EXPECT_EQ(Loads("mrecs-0"), 5) << "each chain reloads every interval";
}

TEST_F(AdmobViewTest, MrecFullScreenContentOpensAndClosesWithTheView) {
    // The actions run after each load's ad is there, whether or not the view is shown, which is
    // why one showed and one closed event exist before the first Show.
    Script(R"({"mrecs-0": {"shows": [[{"at": 0.2, "do": "open"}, {"at": 0.4, "do": "close"}]]}})");
    Start();
    // The ad of the load at Init opens and closes its content before any show.
    ASSERT_TRUE(StepUntil([&] { return Admob(AD_TYPE::MRecs, E::OnClosed).size() == 1; }));
    EXPECT_EQ(Admob(AD_TYPE::MRecs, E::OnShowed).size(), 1u);
    ShowLog heard;
    ASSERT_TRUE(mrecs()->Show(kMrec, heard.Callback(), ""));
    EXPECT_EQ(heard.States(), (std::vector<S>{S::Open}));
    firstNetwork().TriggerBanner("mrecs-0", engine::AdShowAction::Open);
    firstNetwork().TriggerBanner("mrecs-0", engine::AdShowAction::Close);
    Step(3);
    // The first Open comes from Show itself, the second from the content opening, and Closed from
    // the content closing.
    EXPECT_EQ(heard.States(), (std::vector<S>{S::Open, S::Open, S::Closed}));
    const auto closed = Admob(AD_TYPE::MRecs, E::OnClosed);
    ASSERT_EQ(closed.size(), 2u);
    // The pointer form of any_cast gives null for another type instead of throwing. Here the
    // closed event carries the view after the unit id, unlike that of the collapsible banner,
    // which has one item.
    EXPECT_NE(std::any_cast<std::shared_ptr<BannerView>>(&closed[1].data[1]), nullptr) << "the view is the second item";
}

}  // namespace
