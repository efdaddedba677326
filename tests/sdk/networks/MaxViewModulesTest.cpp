#include "sdk/networks/MaxViewModules.h"

#include <gtest/gtest.h>

#include "tests/sdk/networks/MaxFixture.h"

using namespace QUAV;
using engine::MaxViewKind;
using S = AdUnitState;
using E = AdUnitEvent;

namespace {

class MaxBannerTest : public testing_support::MaxModulesTest {
protected:
    // A banner unit of the second network with a Size x, after a unit of the first network.
    void StartBanner(float sizeX, std::function<void()> beforeModules = nullptr) {
        // The Max unit stands second in the list, so its index is 1 wherever these tests name it:
        // in AdUnitDatas, Show, Hide and the capping call.
        MaxModulesTest::Start({{AD_TYPE::Banner, {{AD_NETWORK::Admob, "admob-banner"}, {AD_NETWORK::Max, "banner-0"}}}},
                              [&] {
                                  // Size is written inside the start hook because the unit list
                                  // belongs to this start; the caller's own hook runs after it and
                                  // could still overrule it.
                                  data().adUnits.At(AD_TYPE::Banner).AdUnitDatas[1].Size = {sizeX, 0.f};
                                  if (beforeModules) beforeModules();
                              });
        banner = Module<AdUnitModuleBanner_Max>(AD_TYPE::Banner);
        ASSERT_NE(banner, nullptr);
    }
    // Returned by value, a snapshot of the moment; tests call it again after stepping instead of
    // holding on to an old one.
    engine::MaxViewState View() { return secondNetwork().View(MaxViewKind::Banner, "banner-0"); }
    AdUnitModuleBanner_Max* banner = nullptr;
};

// One row of the show-mark table: the two build flags, then the visibility expected after the
// first load without any Show, and after an explicit Show.
struct ShowCase {
    const char* name;
    bool defaultShow, cheat;
    bool visibleAfterLoad, visibleAfterShow;
};

// The third row has the default mark on and is still hidden after loading, so the cheat flag
// outranks the default at a load, but not at an explicit Show.
const ShowCase kShowCases[] = {
    {"ShownByDefault", true, false, true, true},
    {"HiddenUntilShown", false, false, false, true},
    {"CheatBuildHidesAtEveryLoad", true, true, false, true},
};

class MaxBannerShowTest : public MaxBannerTest, public testing::WithParamInterface<ShowCase> {};

// Follows one banner through load, Show, refresh and Hide. In the HiddenUntilShown row the refresh
// leaves the view visible, which shows that Show sets a mark later loads obey; in the cheat row
// the same refresh hides it again.
TEST_P(MaxBannerShowTest, TheShowMarkDecidesAtEachLoad) {
    const ShowCase& c = GetParam();
    data().BannerDefaultShow = c.defaultShow;
    data().CHEAT_BUILD = c.cheat;
    StartBanner(150.f);
    // Both conditions are needed: the first is the network's count of loads, the second the
    // module's own line that it has heard of the load.
    ASSERT_TRUE(StepUntil([&] { return View().loads == 1 && log().Contains(" [Pelmar3rdLib] ==> Banner ad loaded banner-0 <=="); }));
    Step(2);
    EXPECT_EQ(View().visible, c.visibleAfterLoad);
    testing_support::ShowLog heard;
    ASSERT_TRUE(banner->Show(1, heard.Callback(), "p"));
    EXPECT_EQ(View().visible, c.visibleAfterShow);
    // The next load (the network's refresh) shows it again unless in the cheat build.
    StepSeconds(31.f);
    // 31 s hold exactly one refresh of the 30 s period, so the count goes from 1 to 2.
    EXPECT_EQ(View().loads, 2);
    EXPECT_EQ(View().visible, !c.cheat);
    banner->Hide(1);
    // No frame is stepped after Hide, so the view must be hidden by the time the call returns.
    EXPECT_FALSE(View().visible);
    EXPECT_TRUE(heard.States().empty());  // no Open for banners
}

INSTANTIATE_TEST_SUITE_P(Marks, MaxBannerShowTest, testing::ValuesIn(kShowCases),
                         [](const testing::TestParamInfo<ShowCase>& i) { return std::string(i.param.name); });

// One row of the adaptive width table; an empty width means the module sets none and the view
// keeps the network's own.
struct WidthCase {
    const char* name;
    float sizeX;
    float dpi;
    // In dp: with Size x 1 the width is 1920 / 1 / 160 = 12, with Size x 2 it is 1920 / 2 / 160 =
    // 6.
    std::optional<float> width;
};

// A 1920 px wide screen; the width is the screen width over Size x and the density.
const WidthCase kWidths[] = {
    {"Full", 1.f, 160.f, 1920.f / 160.f},
    {"Half", 2.f, 160.f, 1920.f / 2.f / 160.f},
    {"LargeSizeKeepsTheNetworksWidth", 150.f, 160.f, std::nullopt},
    {"ZeroSizeKeepsTheNetworksWidth", 0.f, 160.f, std::nullopt},
    {"ZeroDensityKeepsTheNetworksWidth", 1.f, 0.f, std::nullopt},
};

class MaxBannerWidthTest : public MaxBannerTest, public testing::WithParamInterface<WidthCase> {};

TEST_P(MaxBannerWidthTest, AdaptiveWidth) {
    const WidthCase& c = GetParam();
    data().IsAdptiveBanner = true;
    // Has to precede StartBanner, as the view already carries its width when that returns.
    eng().SetScreen(1920, 1080, c.dpi);
    StartBanner(c.sizeX);
    const engine::MaxViewState v = View();
    ASSERT_EQ(v.widthDp.has_value(), c.width.has_value());
    if (c.width) { EXPECT_FLOAT_EQ(*v.widthDp, *c.width); }
    // Only the two zero rows must log the refusal: their Size x is 0 and 1. The row with 150 falls
    // outside the condition, so nothing is asked of its log.
    if (!c.width && c.sizeX < 100.f) { EXPECT_TRUE(log().ContainsSubstring("give no width; the network's width stays")); }
    // Transparent white, whatever the width.
    ASSERT_TRUE(v.color.has_value());
    EXPECT_EQ(*v.color, (std::array<float, 4>{1.f, 1.f, 1.f, 0.f}));
}

INSTANTIATE_TEST_SUITE_P(Sizes, MaxBannerWidthTest, testing::ValuesIn(kWidths),
                         [](const testing::TestParamInfo<WidthCase>& i) { return std::string(i.param.name); });

TEST_F(MaxBannerTest, WithoutBannerCappingTheNetworkRefreshesEveryThirtySeconds) {
    StartBanner(150.f);
    EXPECT_TRUE(View().autoRefresh);
    StepSeconds(61.f);
    // Loads come at about 0, 30 and 60 s, three within 61 s, all into the one view counted below.
    EXPECT_EQ(View().loads, 3);
    EXPECT_EQ(View().created, 1);
}

TEST_F(MaxBannerTest, BannerCappingLeavesTheRefreshOff) {
    // The capping goes in through the hook so that it is known before the module starts; the
    // refresh flag is read straight after the start, with no frame stepped between.
    StartBanner(150.f, [&] { bridge().SetCappingTime([] { return 30.f; }, AD_TYPE::Banner, false, 1); });
    EXPECT_FALSE(View().autoRefresh);
    StepSeconds(61.f);
    // Over the same 61 s the refreshing banner loads three times; here only the first load
    // remains.
    EXPECT_EQ(View().loads, 1);
}

TEST_F(MaxBannerTest, ACustomPositionGoesToTopCenter) {
    data().BannerPosition = BannerPosition::Custom;
    StartBanner(150.f);
    EXPECT_EQ(View().position, engine::MaxAdPosition::TopCenter);
    EXPECT_TRUE(log().ContainsSubstring("no Custom position; the view goes to TopCenter"));
}

TEST_F(MaxBannerTest, AClickSendsTheRevenueCheck) {
    StartBanner(150.f);
    Step(3);
    testing_support::ShowLog heard;
    ASSERT_TRUE(banner->Show(1, heard.Callback(), "p"));
    secondNetwork().RaiseView(MaxViewKind::Banner, "clicked", "banner-0");
    Step(3);
    // Show alone adds no state for a banner, so Click is the only entry.
    EXPECT_EQ(heard.States(), (std::vector<S>{S::Click}));
    EXPECT_TRUE(log().Contains(" [Pelmar3rdLib] ==> Banner ad clicked <=="));
    EXPECT_TRUE(banner->IsLoaded(7));  // the SDK's initialisation, for any index
}

// The failure lines, with a waterfall of responses and without one.
TEST_F(MaxBannerTest, WaterfallLines) {
    // Each load takes the next entry: a failure with a waterfall, one without, then a load that
    // never answers, which keeps further lines out of the log.
    Script(R"({"banner-0": {"loads": [
        {"fail": ["NoFill", "nothing to show", {"name": "Main", "testName": "A",
                  "responses": [{"network": "One", "state": "AdLoaded"},
                                {"network": "Two", "state": "FailedToLoad", "error": "timed out"}]}]},
        {"fail": ["NoNetwork", "offline"]}, "hang"]}})");
    StartBanner(150.f, [&] { bridge().SetCappingTime([] { return 30.f; }, AD_TYPE::Banner, false, 1); });
    // 3 s hold the first load at about 0 s and its retry at about 2 s, and end before a third load
    // is due.
    StepSeconds(3.f);
    // The summary names the last response, Two, and not One, which loaded. The second failure
    // carries no waterfall, so its names are logged empty.
    for (const char* line : {" [Pelmar3rdLib] ==> Banner ad failed to load with error code: nothing to show <==",
                             "Waterfall Name: ", "Main and Test Name: A",
                             "\nNetwork -> Two\n...adLoadState: FailedToLoad\n...error: timed out",
                             " [Pelmar3rdLib] ==> Banner ad failed to load with error code: offline <==",
                             " and Test Name: ", ""})
        EXPECT_TRUE(log().Contains(line)) << line;
    // The second failure came 2 s after the first; the third load 4 s after that.
    const auto loads = Calls("LoadBanner", "banner-0");
    ASSERT_EQ(loads.size(), 2u);
    EXPECT_NEAR(loads[1].unscaledTime - loads[0].unscaledTime, 2.0, 0.1);
}

// Turning KeepTryReload off drops the retry and the per-network summary together, while the line
// with the waterfall's names is still logged. The 5 s are well past the 2 s at which a retry would
// have started.
TEST_F(MaxBannerTest, WithoutKeepTryReloadThereIsNoRetryNorSummary) {
    data().KeepTryReload.Set(AD_TYPE::Banner, false);
    Script(R"({"banner-0": {"loads": [{"fail": ["NoFill", "none", {"name": "W", "testName": "T",
               "responses": [{"network": "One", "state": "FailedToLoad"}]}]}]}})");
    StartBanner(150.f, [&] { bridge().SetCappingTime([] { return 30.f; }, AD_TYPE::Banner, false, 1); });
    StepSeconds(5.f);
    EXPECT_EQ(Calls("LoadBanner", "banner-0").size(), 1u);
    EXPECT_TRUE(log().Contains("W and Test Name: T"));
    EXPECT_FALSE(log().ContainsSubstring("Network -> One"));
}

// The summary is empty both without a waterfall and with one that has no responses; a response
// without an error ends after its load state, with no error line.
TEST(MaxWaterfallSummary, NamesTheLastResponse) {
    engine::MaxErrorInfo none;
    EXPECT_EQ(AdUnitModuleBanner_Max::WaterfallSummary(none), "");
    none.WaterfallInfo = engine::MaxWaterfall{"W", "T", {}};
    EXPECT_EQ(AdUnitModuleBanner_Max::WaterfallSummary(none), "");
    engine::MaxErrorInfo some;
    some.WaterfallInfo = engine::MaxWaterfall{"W", "T", {{"One", engine::MaxAdLoadState::AdLoaded, std::nullopt}}};
    EXPECT_EQ(AdUnitModuleBanner_Max::WaterfallSummary(some), "\nNetwork -> One\n...adLoadState: AdLoaded");
}

// ---------------------------------------------------------------- MREC

class MaxMrecTest : public testing_support::MaxModulesTest {
protected:
    // The MREC is the only unit here, so its index is 0 in Show, Hide, Load and the capping call.
    void StartMrec(std::function<void()> beforeModules = nullptr) {
        MaxModulesTest::Start({{AD_TYPE::MRecs, {{AD_NETWORK::Max, "mrec-0"}}}}, std::move(beforeModules));
        mrec = Module<AdUnitModuleMrecs_Max>(AD_TYPE::MRecs);
        ASSERT_NE(mrec, nullptr);
    }
    // To be called from the start hook, before the modules are made. The interval is captured by
    // value, so the function handed over does not depend on this call's parameter.
    void Capping(float seconds) {
        bridge().SetCappingTime([seconds] { return seconds; }, AD_TYPE::MRecs, false, 0);
    }
    engine::MaxViewState View() { return secondNetwork().View(MaxViewKind::MRec, "mrec-0"); }
    AdUnitModuleMrecs_Max* mrec = nullptr;
};

TEST_F(MaxMrecTest, ACustomPositionOfFiftyFiftyIsCentred) {
    data().MrecsPosition = BannerPosition::Custom;
    eng().SetScreen(1920, 1080, 320.f);
    StartMrec([&] { data().adUnits.At(AD_TYPE::MRecs).AdUnitDatas[0].Position = {50.f, 50.f}; });
    const engine::MaxViewState v = View();
    // An empty position means that the view is placed by its coordinates and not at one of the
    // network's named places.
    ASSERT_FALSE(v.position.has_value());
    // 1920 x 1080 px at 320 dpi is 960 x 540 dp; the 300 x 250 MREC's centre is its middle.
    EXPECT_FLOAT_EQ(v.xDp + 150.f, 480.f);
    EXPECT_FLOAT_EQ(v.yDp + 125.f, 270.f);
}

TEST_F(MaxMrecTest, AZeroDpiPlacesAsAtOneHundredSixty) {
    const engine::Vector2 at = AdUnitModuleMrecs_Max::CustomPoint({50.f, 50.f}, 1920, 1080, 0.f);
    // Half of 1920 is 960, less half of the 300 wide MREC gives 810; below, 540 less 125 gives
    // 415. Pixels equal dp at 160 dpi, so nothing is scaled.
    EXPECT_FLOAT_EQ(at.x, 960.f - 150.f);
    EXPECT_FLOAT_EQ(at.y, 540.f - 125.f);
    EXPECT_TRUE(log().ContainsSubstring("the MREC is placed as at 160 dpi"));
}

TEST_F(MaxMrecTest, WithoutCappingAMarkedMrecShowsAndTheNetworkRefreshesIt) {
    data().MrecsDefaultShow = true;
    StartMrec();
    ASSERT_TRUE(StepUntil([&] { return mrec->IsLoaded(0); }));
    EXPECT_TRUE(View().visible);
    EXPECT_TRUE(View().autoRefresh);
    Step(3);
    // No Show is called: the default mark alone makes the load show the view, and OnShowed is the
    // one event raised for it.
    EXPECT_EQ(EventKinds(AD_TYPE::MRecs), (std::vector<E>{E::OnShowed}));
}

TEST_F(MaxMrecTest, ThirtySecondCappingReloadsEveryThirtySecondsWhileShownWithOpenEachTime) {
    StartMrec([&] { Capping(30.f); });
    ASSERT_TRUE(StepUntil([&] { return mrec->IsLoaded(0); }));
    EXPECT_FALSE(View().visible);
    testing_support::ShowLog heard;
    ASSERT_TRUE(mrec->Show(0, heard.Callback(), "p"));
    EXPECT_TRUE(View().visible);
    StepSeconds(61.f);
    // The first Open comes from Show, the other two from the reloads at about 30 and 60 s, each of
    // which shows the new view again.
    EXPECT_EQ(heard.States(), (std::vector<S>{S::Open, S::Open, S::Open}));
    EXPECT_EQ(View().created, 3);  // created again at every load
    EXPECT_EQ(View().loads, 3);
    EXPECT_FALSE(View().autoRefresh);
    EXPECT_TRUE(View().visible);
}

TEST_F(MaxMrecTest, HideWithIntervalZeroReloadsAtOnceAndStaysHidden) {
    StartMrec([&] { Capping(0.f); });
    ASSERT_TRUE(StepUntil([&] { return mrec->IsLoaded(0); }));
    ASSERT_TRUE(mrec->Show(0, nullptr, "p"));
    const int loads = View().loads;
    mrec->Hide(0);
    // The count rises before any frame is stepped, so Hide itself starts the load. The frames
    // below let that load finish, and it must not bring the view back.
    EXPECT_EQ(View().loads, loads + 1);
    Step(5);
    EXPECT_FALSE(View().visible);
}

TEST_F(MaxMrecTest, AFailedLoadInterruptsOnlyAnMrecMarkedToShow) {
    // The entries are used in order: the start's load succeeds, the two explicit loads fail, and
    // the last never answers. With KeepTryReload off no retry takes an entry out of turn.
    Script(R"({"mrec-0": {"loads": ["ok", {"fail": ["NoFill", "x"]}, {"fail": ["NoFill", "y"]}, "hang"]}})");
    data().KeepTryReload.Set(AD_TYPE::MRecs, false);
    StartMrec([&] { Capping(30.f); });
    ASSERT_TRUE(StepUntil([&] { return mrec->IsLoaded(0); }));
    testing_support::ShowLog heard;
    ASSERT_TRUE(mrec->Show(0, heard.Callback(), "p"));
    mrec->Hide(0);
    mrec->Load(0);
    Step(3);
    // The unit was hidden when this load failed, so the callback hears nothing beyond the Open of
    // the first Show.
    EXPECT_EQ(heard.States(), (std::vector<S>{S::Open}));
    ASSERT_TRUE(mrec->Show(0, heard.Callback(), "p"));  // still loaded once: shown, and marked
    mrec->Load(0);
    Step(3);
    EXPECT_EQ(heard.States(), (std::vector<S>{S::Open, S::Open, S::Interupt}));
    // The MREC's line carries the error code, where the banner's carries the error message.
    EXPECT_TRUE(log().Contains(" [Pelmar3rdLib] ==> MRecs ad failed to load with error code: NoFill <=="));
}

TEST_F(MaxMrecTest, ThreeFailuresAreEachRetriedTwoSecondsLater) {
    Script(R"({"mrec-0": {"loads": ["no_fill", "no_fill", "no_fill", "hang"]}})");
    StartMrec();
    StepSeconds(7.f);
    const auto loads = Calls("LoadMRec", "mrec-0");
    // The loads fall at about 0, 2, 4 and 6 s, all within the 7 s. The wait stays at 2 s after
    // each failure instead of growing, and the fourth load hangs so that the series ends.
    ASSERT_EQ(loads.size(), 4u);
    for (size_t i = 1; i < loads.size(); ++i)
        EXPECT_NEAR(loads[i].unscaledTime - loads[i - 1].unscaledTime, 2.0, 0.1) << "retry " << i;
}

TEST_F(MaxMrecTest, ExpandedAndCollapsedOnlyLog) {
    StartMrec();
    secondNetwork().RaiseView(MaxViewKind::MRec, "expanded", "mrec-0");
    secondNetwork().RaiseView(MaxViewKind::MRec, "collapsed", "mrec-0");
    Step(2);
    EXPECT_TRUE(log().Contains(" [Pelmar3rdLib] ==> MRecs ad expanded! <=="));
    EXPECT_TRUE(log().Contains(" [Pelmar3rdLib] ==> MRecs ad collapse! <=="));
    EXPECT_TRUE(log().Contains(" [Pelmar3rdLib] ==> Init MRecs! <=="));
}

}  // namespace
