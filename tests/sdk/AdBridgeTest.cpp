/*
 * Plays the ad bridge frame by frame against the simulated network and checks who may show an ad,
 * when the caller hears about it and which module serves a unit. A test builds the bridge, sets
 * capping intervals or configuration flags, calls ShowAd and then reads three records: the
 * caller's ShowLog, the events gathered by Watch and the log. Accepted shows answer inside the
 * call, while refusals answer over the next two frames, so many checks compare frame numbers. The
 * unit table and extra module classes must be in place before the bridge is made, and draws must
 * be scripted before the load delay of one second has passed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "sdk/IAppStateChange.h"
#include "sdk/networks/BaseModules.h"
#include "sdk/networks/Init_Base.h"
#include "tests/sdk/AdBridgeFixture.h"

using namespace QUAV;
using testing_support::ShowLog;

namespace {

// Base of the plain tests and of the parameterised ones below, which add their case type by
// deriving from it. It reaches through the bridge to the simulated modules, so that a test can
// close an ad or look at its object directly.
class AdBridgeShowTest : public testing_support::AdBridgeTest {
protected:
    // The content's units (all simulated); every draw succeeds unless a test scripts otherwise.
    AdBridge& LoadedBridge() {
        // The draws are scripted before the bridge exists, so the first load already finds a 1,
        // which means success.
        draws().Script(std::vector<int>(200, 1));
        MakeBridge();
        Step();
        // A load draws its result after one second; the extra tenth keeps the wait clear of that
        // boundary.
        StepSeconds(1.1f);
        return bridge();
    }
    Init_* BaseInit() { return bridge().GetModule(AD_NETWORK::Base); }
    template <class M>
    M* Module(AD_TYPE t) {
        // The cast gives null when the format is served by another class, so M must be the
        // simulated module that belongs to t.
        return dynamic_cast<M*>(BaseInit()->AdUnitModule().At(t).Get());
    }
    static AdBridge::CappingInterval Seconds(float s) {
        // The number is captured by value because the bridge calls the function after Seconds has
        // returned.
        return [s] { return s; };
    }
};

// ---------------------------------------------------------------- capping

struct CappingCase {
    const char* name;
    AD_TYPE format;
    // The unit whose clock is set. The checks ask about unit 0 whatever this is.
    int clockUnit;
    // True leaves the clock without a start time, so the first show is free; false starts it at
    // once.
    bool isShowStart;
    // Seconds that pass between setting the interval and asking.
    float advance;
    bool freeAfter;
};

// WithParamInterface is used instead of TestWithParam because the fixture already derives from
// testing::Test, and a second such base would be ambiguous.
class CappingTableTest : public AdBridgeShowTest, public ::testing::WithParamInterface<CappingCase> {};

TEST_P(CappingTableTest, OnlyUnitZeroOfACappedFormatCounts) {
    const CappingCase& c = GetParam();
    MakeBridge();
    bridge().SetCappingTime(Seconds(30.f), c.format, c.isShowStart, c.clockUnit);
    // No frame is stepped after the advance, so the check itself has to compare the clock with the
    // current time.
    eng().clock().Advance(c.advance);
    // Starts at a value no capped row expects, so a check that fails to write the remaining time
    // is noticed.
    float remain = -1.f;
    EXPECT_EQ(bridge().checkCappingTime(remain, c.format, 0), c.freeAfter);
    // The overload without a unit must agree with the one asked about unit 0.
    EXPECT_EQ(bridge().checkCappingTime(c.format), c.freeAfter);
    if (!c.freeAfter) {
        // For example, StartedClockCaps has used 10 of 30 seconds and must report about 20;
        // AppOpenCaps has used 29 and must report about 1.
        EXPECT_NEAR(remain, 30.f - c.advance, 0.01f);
    }
}

// The interval is 30 seconds in each row, so 10 and 29 stay capped and 30.5 is free. The unit 1
// row starts a clock that has no bearing on unit 0, and the Banner and MRecs rows are free even
// with a clock just started. The lambda turns the name field into the test's suffix, which must be
// unique and without spaces.
INSTANTIATE_TEST_SUITE_P(
    Capping, CappingTableTest,
    ::testing::Values(CappingCase{"FirstShowFree", AD_TYPE::Inter, 0, true, 0.f, true},
                      CappingCase{"StartedClockCaps", AD_TYPE::Inter, 0, false, 10.f, false},
                      CappingCase{"StartedClockRunsOut", AD_TYPE::Inter, 0, false, 30.5f, true},
                      CappingCase{"UnitOneNeverCaps", AD_TYPE::Inter, 1, false, 0.f, true},
                      CappingCase{"BannerAlwaysFree", AD_TYPE::Banner, 0, false, 0.f, true},
                      CappingCase{"MRecsAlwaysFree", AD_TYPE::MRecs, 0, false, 0.f, true},
                      CappingCase{"AppOpenCaps", AD_TYPE::Aoa, 0, false, 29.f, false}),
    [](const auto& info) { return std::string(info.param.name); });

// CappingClock has three answers: null when no interval was set for that unit, an empty optional
// while the free first show is pending, and a time once the clock runs. A reset may move the
// second to the third but must leave the first alone, in all three overloads.
TEST_F(AdBridgeShowTest, ResettingNeverCreatesAClock) {
    MakeBridge();
    bridge().ResetCappingTime(0, AD_TYPE::Inter);
    bridge().ResetCappingTime(AD_TYPE::Reward);
    bridge().ResetCappingTime(std::vector<AD_TYPE>{AD_TYPE::Aoa, AD_TYPE::Inter});
    EXPECT_EQ(bridge().CappingClock(AD_TYPE::Inter, 0), nullptr);
    EXPECT_EQ(bridge().CappingClock(AD_TYPE::Aoa, 0), nullptr);
    bridge().SetCappingTime(Seconds(30.f), AD_TYPE::Inter, true, 0);
    // Unit 0 has a clock by now, yet resetting unit 3 must not make one for unit 3.
    bridge().ResetCappingTime(3, AD_TYPE::Inter);
    EXPECT_EQ(bridge().CappingClock(AD_TYPE::Inter, 3), nullptr);
    // A restart of the free first show starts its clock.
    ASSERT_NE(bridge().CappingClock(AD_TYPE::Inter, 0), nullptr);
    EXPECT_FALSE(bridge().CappingClock(AD_TYPE::Inter, 0)->has_value());
    bridge().ResetCappingTime(AD_TYPE::Inter);
    EXPECT_TRUE(bridge().CappingClock(AD_TYPE::Inter, 0)->has_value());
    // No time has passed since the reset, so the whole 30 seconds remain.
    EXPECT_FALSE(bridge().checkCappingTime(AD_TYPE::Inter));
}

// The interval is a function that may fail when it is called. The error must stay inside the
// bridge and count as no capping, even though this clock was started at once.
TEST_F(AdBridgeShowTest, AnIntervalThatCannotBeReadLeavesTheUnitFreeAndIsLogged) {
    MakeBridge();
    bridge().SetCappingTime([]() -> float { throw std::invalid_argument("'abc' is not a number"); }, AD_TYPE::Inter,
                            false, 0);
    float remain = -1.f;
    EXPECT_TRUE(bridge().checkCappingTime(remain, AD_TYPE::Inter, 0));
    // The remaining time is written as 0 on failure too, not left at -1.
    EXPECT_EQ(remain, 0.f);
    EXPECT_TRUE(log().ContainsSubstring("'abc' is not a number"));
    float seconds = 0.f;
    EXPECT_FALSE(bridge().TryGetCappingInterval(AD_TYPE::Inter, 0, seconds));
    // False here has another cause: MRecs has no interval yet. Once one is set it can be read
    // back, although MRecs shows are not held up by it.
    EXPECT_FALSE(bridge().TryGetCappingInterval(AD_TYPE::MRecs, 0, seconds));
    bridge().SetCappingTime(Seconds(12.f), AD_TYPE::MRecs, true, 0);
    EXPECT_TRUE(bridge().TryGetCappingInterval(AD_TYPE::MRecs, 0, seconds));
    EXPECT_EQ(seconds, 12.f);
}

// ---------------------------------------------------------------- refusals

struct RefusalCase {
    // Becomes the test's suffix, so it has to be unique among the rows.
    const char* name;
    AD_TYPE format;
    const char* reason;  // "" when the show goes on
    bool capInter;       // an interstitial capping clock that has not run out
    bool interShowing;   // an interstitial on screen
    // Whether the units get time to load before the show is asked for.
    bool loaded;
};

class RefusalTableTest : public AdBridgeShowTest, public ::testing::WithParamInterface<RefusalCase> {};

// A refusal is spread over two frames after the call: the callback hears None on the first, and
// OnShowFailed is raised on the second. A caller can therefore rely on ShowAd returning before
// either of them arrives.
TEST_P(RefusalTableTest, ARefusalAnswersNoneThenRaisesTheShowFailedEvent) {
    const RefusalCase& c = GetParam();
    if (c.loaded) LoadedBridge();
    else {
        MakeBridge();
        // One frame is far less than the one second a load needs, so no unit is ready.
        Step();
    }
    // Watching starts before the set-up show, which is why that show's events have to be cleared
    // further down.
    Watch(c.format);
    if (c.capInter) bridge().SetCappingTime(Seconds(30.f), AD_TYPE::Inter, false, 0);
    if (c.interShowing) {
        bridge().ShowAd(AD_TYPE::Inter, 0);
        // Without this check a set-up show that was itself refused would let the row test
        // something else.
        ASSERT_TRUE(bridge().IsAnyUnitShowing(AD_TYPE::Inter));
        Step(3);  // the interstitial's own events pass
        events_.clear();
    }
    ShowLog shown;
    const int64_t asked = eng().timeState().frameCount;
    bridge().ShowAd(c.format, 0, shown.Callback(), false, "menu");
    // An accepted show is told PreOpen within the call. Three frames are then stepped, one more
    // than a refusal needs, so a late OnShowFailed would be caught.
    if (std::string(c.reason).empty()) {
        ASSERT_FALSE(shown.states.empty());
        EXPECT_EQ(shown.states.front().second, AdUnitState::PreOpen);
        Step(3);
        EXPECT_TRUE(EventsOf(AdUnitEvent::OnShowFailed).empty());
        return;
    }
    // Still inside the asking frame: the refusal has been decided but not yet told.
    EXPECT_TRUE(shown.states.empty());
    Step();
    ASSERT_EQ(shown.States(), std::vector<AdUnitState>{AdUnitState::None});
    EXPECT_EQ(shown.frames[0], asked + 1);
    // The event must not share the frame of the callback.
    EXPECT_TRUE(EventsOf(AdUnitEvent::OnShowFailed).empty());
    Step();
    auto failed = EventsOf(AdUnitEvent::OnShowFailed);
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0].frame, asked + 2);
    // The event carries the unit index, the reason and the placement given to ShowAd, in that
    // order. Text renders an int as digits, so "0" matches the index in either form.
    EXPECT_EQ(failed[0].Text(0), "0");
    EXPECT_EQ(failed[0].Text(1), c.reason);
    EXPECT_EQ(failed[0].Text(2), "menu");
}

// The Capping row is loaded and has nothing on screen, which leaves the clock as the one ground
// for refusal. Banner goes on even when not loaded, while MRecs does not. With an interstitial on
// screen the full-screen formats and Collapse are refused, but Banner and MRecs go on.
INSTANTIATE_TEST_SUITE_P(
    Refusals, RefusalTableTest,
    ::testing::Values(RefusalCase{"Capping", AD_TYPE::Inter, "Capping_time", true, false, true},
                      RefusalCase{"MrecNotLoaded", AD_TYPE::MRecs, "AD_not_ready", false, false, false},
                      RefusalCase{"InterNotLoaded", AD_TYPE::Inter, "AD_not_ready", false, false, false},
                      RefusalCase{"BannerNotLoadedGoesOn", AD_TYPE::Banner, "", false, false, false},
                      RefusalCase{"AppOpenWhileInterShows", AD_TYPE::Aoa, "Another_AD_showing", false, true, true},
                      RefusalCase{"InterWhileInterShows", AD_TYPE::Inter, "Another_AD_showing", false, true, true},
                      RefusalCase{"RewardWhileInterShows", AD_TYPE::Reward, "Another_AD_showing", false, true, true},
                      RefusalCase{"CollapseWhileInterShows", AD_TYPE::Collapse, "Another_AD_showing", false, true, true},
                      RefusalCase{"BannerWhileInterShowsGoesOn", AD_TYPE::Banner, "", false, true, true},
                      RefusalCase{"MrecWhileInterShowsGoesOn", AD_TYPE::MRecs, "", false, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdBridgeShowTest, ARefusalLogsItsReason) {
    MakeBridge();
    bridge().SetCappingTime(Seconds(30.f), AD_TYPE::Inter, false, 0);
    // 10 of the 30 seconds are used, so the message must speak of 20. It is matched as a substring
    // because digits may follow.
    eng().clock().Advance(10.0);
    bridge().ShowAd(AD_TYPE::Inter, 0);
    EXPECT_TRUE(log().ContainsSubstring("[Pelmar3rdLib]==> Inter still capping time in 20"));
    bridge().ShowAd(AD_TYPE::MRecs, 0);
    EXPECT_TRUE(log().Contains("[Pelmar3rdLib]==> Ad MRecs_Base not loaded yet !"));
}

// ---------------------------------------------------------------- accepted full-screen shows

TEST_F(AdBridgeShowTest, AnAcceptedInterstitialHearsPreOpenAtOnceAndItsCloseRestartsTheFullScreenClocks) {
    // Both clocks are set with a free first show, so they stay empty until something starts them.
    // Closing the interstitial must start the app-open clock as well as its own, which keeps an
    // app-open ad from following directly.
    LoadedBridge();
    bridge().SetCappingTime(Seconds(30.f), AD_TYPE::Inter, true, 0);
    bridge().SetCappingTime(Seconds(60.f), AD_TYPE::Aoa, true, 0);
    ShowLog shown;
    bridge().ShowAd(AD_TYPE::Inter, 0, shown.Callback(), false, "end");
    EXPECT_EQ(shown.States(), (std::vector<AdUnitState>{AdUnitState::PreOpen, AdUnitState::Open}));
    // Opening the ad does not start the clock; the interval counts from the close.
    EXPECT_FALSE(bridge().CappingClock(AD_TYPE::Inter, 0)->has_value());
    auto* inter = Module<AdUnitModuleInter_Base>(AD_TYPE::Inter);
    inter->fakeCloseAd();
    EXPECT_EQ(shown.States().back(), AdUnitState::Closed);
    EXPECT_TRUE(bridge().CappingClock(AD_TYPE::Inter, 0)->has_value());
    EXPECT_TRUE(bridge().CappingClock(AD_TYPE::Aoa, 0)->has_value());
    EXPECT_FALSE(bridge().checkCappingTime(AD_TYPE::Aoa));
}

// The clock restart belongs to the bridge and must not depend on the caller's callback, whether it
// is empty or throws on Closed.
TEST_F(AdBridgeShowTest, ClocksRestartWithoutACallerCallbackAndWhenTheCallerThrows) {
    for (int withCallback = 0; withCallback < 2; ++withCallback) {
        SCOPED_TRACE(withCallback ? "a throwing callback" : "no callback");
        // Both passes share one bridge, so the second starts from the state the first left behind.
        if (!bridge_) LoadedBridge();
        // On the second pass this must also empty the clock started by the first close; otherwise
        // the show, about 1.1 seconds later, would still be capped.
        bridge().SetCappingTime(Seconds(30.f), AD_TYPE::Inter, true, 0);
        AdShowCallback cb;
        if (withCallback)
            cb = [](int, AdUnitState s) {
                if (s == AdUnitState::Closed) throw std::runtime_error("caller broke");
            };
        bridge().ShowAd(AD_TYPE::Inter, 0, cb);
        Module<AdUnitModuleInter_Base>(AD_TYPE::Inter)->fakeCloseAd();
        EXPECT_TRUE(bridge().CappingClock(AD_TYPE::Inter, 0)->has_value());
        if (withCallback) {
            EXPECT_TRUE(log().Contains("[Pelmar3rdLib]==> Callback Closed - Inter error: caller broke"));
        }
        // The close leaves the unit to be loaded again, and the second pass needs it ready.
        StepSeconds(1.1f);  // the reload
    }
}

// The exception must not leave ShowAd or cancel the show: Open still reaches the same callback.
TEST_F(AdBridgeShowTest, AThrowingPreOpenIsLoggedAndTheShowGoesOn) {
    LoadedBridge();
    std::vector<AdUnitState> seen;
    bridge().ShowAd(AD_TYPE::Reward, 0, [&](int, AdUnitState s) {
        seen.push_back(s);
        if (s == AdUnitState::PreOpen) throw std::runtime_error("no popup");
    });
    EXPECT_TRUE(log().Contains("Error on invoke PreOpen: no popup"));
    EXPECT_EQ(seen, (std::vector<AdUnitState>{AdUnitState::PreOpen, AdUnitState::Open}));
}

TEST_F(AdBridgeShowTest, AnAcceptedInLayoutShowRestartsItsOwnClock) {
    LoadedBridge();
    bridge().SetCappingTime(Seconds(30.f), AD_TYPE::Collapse, true, 0);
    bridge().ShowAd(AD_TYPE::Collapse, 0);
    // No close has happened here. Unlike the interstitial's clock, this one starts with the show
    // itself.
    EXPECT_TRUE(bridge().CappingClock(AD_TYPE::Collapse, 0)->has_value());
}

// ---------------------------------------------------------------- cheat build

TEST_F(AdBridgeShowTest, TheCheatBuildAnswersOpenClosedWatchedOnThreeFramesAndNothingElse) {
    // With the flag on, an interstitial is answered without being shown. The clock is started at
    // once on purpose: the normal path would refuse this show, so the three answers prove that
    // capping is passed over.
    LoadedBridge();
    data().CHEAT_BUILD = true;
    Watch(AD_TYPE::Inter);
    bridge().SetCappingTime(Seconds(30.f), AD_TYPE::Inter, false, 0);
    ShowLog shown;
    const int64_t asked = eng().timeState().frameCount;
    bridge().ShowAd(AD_TYPE::Inter, 0, shown.Callback());
    EXPECT_TRUE(shown.states.empty());
    // One frame more than the three answers take, so a fourth answer would be recorded too.
    Step(4);
    // Watched comes after Closed here, the reverse of a simulated rewarded ad, so callers must not
    // depend on the order.
    EXPECT_EQ(shown.States(), (std::vector<AdUnitState>{AdUnitState::Open, AdUnitState::Closed, AdUnitState::Watched}));
    EXPECT_EQ(shown.frames, (std::vector<int64_t>{asked + 1, asked + 2, asked + 3}));
    EXPECT_TRUE(events_.empty());
    EXPECT_TRUE(log().Contains("[Pelmar3rdLib]==> Cheat ad Inter!"));
    // The rewarded format takes the normal path: here its capping-free show is accepted.
    ShowLog reward;
    bridge().ShowAd(AD_TYPE::Reward, 0, reward.Callback());
    ASSERT_FALSE(reward.states.empty());
    EXPECT_EQ(reward.states.front().second, AdUnitState::PreOpen);
}

// ---------------------------------------------------------------- routing

class NullInterMax : public SimulatedInterstitialModule {};

TEST_F(AdBridgeShowTest, AnIndexBeyondTheListRaisesTheExactErrorAndCallsNothing) {
    // Two units make 2 the first index out of range.
    Units({{AD_TYPE::Inter, {{AD_NETWORK::Base, "a"}, {AD_NETWORK::Base, "b"}}}});
    MakeBridge();
    ShowLog shown;
    try {
        bridge().ShowAd(AD_TYPE::Inter, 2, shown.Callback());
        FAIL() << "expected the out-of-range error";
    } catch (const std::out_of_range& e) {
        // The whole text is compared, line break included, so rewording the message breaks this
        // test.
        EXPECT_STREQ(e.what(), "your Inter only has 2 IDs! \nwhat do u mean: \"Show Inter ID number 2\"?");
    }
    EXPECT_THROW(bridge().IsAdLoaded(AD_TYPE::Inter, 2), std::out_of_range);
    // Gives a delayed None answer time to arrive; an index error must not also be reported as a
    // refusal.
    Step(3);
    EXPECT_TRUE(shown.states.empty());
}

// A unit goes to its own network if a module class exists for that format and network, and to the
// simulated network otherwise. The choice is made per format, so Max serves its interstitial here
// while its Collapse unit falls back.
TEST_F(AdBridgeShowTest, UnitsGoToTheSimulatedNetworkUnlessTheirNetworkHasAModuleClass) {
    Units({{AD_TYPE::Inter, {{AD_NETWORK::IronSource, "i0"}, {AD_NETWORK::Max, "i1"}, {AD_NETWORK::Yandex, "i2"}}},
           {AD_TYPE::Collapse, {{AD_NETWORK::Max, "c0"}}}});
    // A class is registered only when the registry has none for this pair. That has to happen
    // before the bridge is made, and TearDown removes it again.
    if (!Init_::HasModuleClass(AD_TYPE::Inter, AD_NETWORK::Max))
        RegisterForTest<NullInterMax, SimulatedInterstitialModule>("QUAV.AdUnitModuleInter_Max");
    // Units gives unlisted formats an empty list; removing the entry covers the different case of
    // a format absent from the table.
    data().adUnits.Remove(AD_TYPE::Native);
    MakeBridge();
    Init_* base = bridge().GetModule(AD_NETWORK::Base);
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(base->adNetWork(), AD_NETWORK::Base);
    EXPECT_EQ(bridge().GetModule(AD_TYPE::Native, 0), base);  // a format missing from the table
    EXPECT_EQ(bridge().GetModule(AD_TYPE::Inter, 0), base);   // IronSource
    EXPECT_EQ(bridge().GetModule(AD_TYPE::Inter, 2), base);   // Yandex
    EXPECT_EQ(bridge().GetModule(AD_TYPE::Inter, 1)->adNetWork(), AD_NETWORK::Max);
    // No network has a collapsible class for Max: the simulated module serves it, and the unit loads.
    EXPECT_EQ(bridge().GetModule(AD_TYPE::Collapse, 0), base);
    ASSERT_NE(base->AdUnitModule().Find(AD_TYPE::Collapse), nullptr);
    // The bridge already exists, but its first draw is a second away, so the script is still in
    // time.
    draws().Script(std::vector<int>(10, 1));
    StepSeconds(1.1f);
    EXPECT_TRUE(bridge().IsAdLoaded(AD_TYPE::Collapse, 0));
}

// ---------------------------------------------------------------- focus

class StateListener : public engine::Behaviour, public IAppStateChange {
public:
    // States in the order they were heard, so a test can check both their sequence and their
    // number.
    std::vector<AppState> seen;
    void OnAppStateChanged(AppState state) override { seen.push_back(state); }
};

TEST_F(AdBridgeShowTest, LosingFocusRestartsTheAppOpenClockAndTellsListenersOffTheBridge) {
    MakeBridge();
    bridge().SetCappingTime(Seconds(30.f), AD_TYPE::Aoa, true, 0);
    auto* outside = engine::GameObject::Create("Listener")->AddComponent<StateListener>();
    // Sits on the bridge's own object and must hear nothing, while the listener on another object
    // hears both changes.
    auto* onBridge = bridge().gameObject()->AddComponent<StateListener>();
    // Free because the clock has no start yet; losing focus then gives it one, which caps the
    // format until the 30 seconds are over.
    EXPECT_TRUE(bridge().checkCappingTime(AD_TYPE::Aoa));
    eng().SetApplicationFocus(false);
    EXPECT_FALSE(bridge().checkCappingTime(AD_TYPE::Aoa));
    eng().clock().Advance(31.0);
    EXPECT_TRUE(bridge().checkCappingTime(AD_TYPE::Aoa));
    eng().SetApplicationFocus(true);
    EXPECT_EQ(outside->seen, (std::vector<AppState>{AppState::Background, AppState::Foreground}));
    EXPECT_TRUE(onBridge->seen.empty());
}

// ---------------------------------------------------------------- the no-ad notice

TEST_F(AdBridgeShowTest, TheNoAdNoticeShowsOnceOverEverythingAndIsGoneAfterItsFade) {
    // A draw of 0 is a failed load, so the shows below are refused as not ready.
    draws().Script(std::vector<int>(100, 0));  // nothing ever loads
    MakeBridge();
    Step();
    // The fourth argument asks for the notice; the callback is empty because the notice does not
    // depend on it.
    bridge().ShowAd(AD_TYPE::MRecs, 0, nullptr, true, "shop");
    engine::GameObject* notice = bridge().noAdText();
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->activeInHierarchy());
    engine::Canvas* canvas = bridge().topCanvas();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->sortingOrder, 10000);
    EXPECT_EQ(canvas->renderMode, engine::Canvas::RenderMode::ScreenSpaceOverlay);
    auto* scaler = canvas->GetComponent<engine::CanvasScaler>();
    ASSERT_NE(scaler, nullptr);
    EXPECT_EQ(scaler->uiScaleMode, engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    EXPECT_EQ(scaler->referenceResolution.x, 1920.f);
    EXPECT_EQ(scaler->referenceResolution.y, 1080.f);
    EXPECT_EQ(notice->transform()->parent(), canvas->transform());
    StepSeconds(0.5f);
    // The notice rises as it fades, to about 5 units after half a second. The value is kept to
    // show later that the movement went on.
    const float risen = notice->transform()->localPosition().y;
    EXPECT_NEAR(risen, 5.f, 0.3f);
    // A second refusal during the fade does not restart it.
    bridge().ShowAd(AD_TYPE::MRecs, 0, nullptr, true, "shop");
    EXPECT_EQ(bridge().noAdText(), notice);
    Step();
    // A restart would have put the notice back near 0, below the height noted before.
    EXPECT_GT(notice->transform()->localPosition().y, risen);
    StepSeconds(0.85f);  // about 1.37 s in
    EXPECT_TRUE(notice->activeSelf());
    // The time is now about 1.47 seconds from the first refusal, so the fade ends between 1.37 and
    // 1.47. Had the second refusal restarted it, under a second would have passed and the notice
    // would still be active.
    StepSeconds(0.1f);
    EXPECT_FALSE(notice->activeSelf());
    // Shown again later, it starts from its origin.
    bridge().ShowAd(AD_TYPE::MRecs, 0, nullptr, true, "shop");
    EXPECT_TRUE(notice->activeSelf());
    // The object is used again, so the position and alpha left by the last fade must both be put
    // back.
    EXPECT_EQ(notice->transform()->localPosition().y, 0.f);
    EXPECT_FLOAT_EQ(notice->GetComponent<engine::CanvasGroup>()->alpha(), 1.f);
}

TEST_F(AdBridgeShowTest, WithoutTheNoticeFlagNothingIsShown) {
    MakeBridge();
    bridge().ShowAd(AD_TYPE::MRecs, 0, nullptr, false, "shop");
    // Null shows that the refusal did not even create the notice.
    EXPECT_EQ(bridge().noAdText(), nullptr);
}

// ---------------------------------------------------------------- the debugger gesture

struct GestureCase {
    const char* name;
    // Distance in pixels between the first two fingers.
    float spread;
    bool mediationDebugger;  // which one opens
};

class GestureTest : public AdBridgeShowTest, public ::testing::WithParamInterface<GestureCase> {};

// Three fingers are held while a fourth taps five times. The distance between the first two then
// decides which debugger opens, and exactly one of them must.
TEST_P(GestureTest, ThreeFingersAndFiveTapsOpenADebuggerChosenByTheSpread) {
    eng().SetScreen(1080, 1920, 160.f);
    data().IsMediationDebugger = true;
    data().MEDIATION_NETWORK = AD_NETWORK::Max;
    MakeBridge();
    // The outside networks answer a frame after being asked, and the gesture needs them ready to
    // open a debugger.
    Step(2);  // both outside networks are done
    const engine::Vector2 first{100.f, 800.f};
    input().SetTouch(0, first);
    input().SetTouch(1, first + engine::Vector2{GetParam().spread, 0.f});
    input().SetTouch(2, {500.f, 300.f});
    Step();
    for (int tap = 0; tap < 5; ++tap) {
        // Read before the tap, so it runs from 0 to 4. The fifth tap completes the gesture and
        // sets the count back to 0.
        EXPECT_EQ(bridge().devTapCount(), tap);
        input().SetTouch(3, {700.f, 300.f});
        // Press and release get a frame each; within one frame the tap could not be seen as down
        // and then up.
        Step();
        input().EndTouch(3);
        Step();
    }
    EXPECT_EQ(bridge().devTapCount(), 0);
    Step();
    EXPECT_EQ(secondNetwork().debuggerShown(), GetParam().mediationDebugger ? 1 : 0);
    EXPECT_EQ(firstNetwork().adInspectorOpen(), !GetParam().mediationDebugger);
    EXPECT_EQ(log().Contains("[Pelmar3rdLib]===> Open admob Debugger"), !GetParam().mediationDebugger);
    EXPECT_TRUE(log().ContainsSubstring("[Pelmar3rdLib]===> 3 finger trigger 0--1080--"));
    // Lifting below three fingers resets the count.
    input().SetTouch(3, {700.f, 300.f});
    Step();
    input().EndTouch(3);
    Step();
    EXPECT_EQ(bridge().devTapCount(), 1);
    // Two fingers remain, so the one tap counted so far is dropped.
    input().EndTouch(2);
    Step(2);
    EXPECT_EQ(bridge().devTapCount(), 0);
}

// The two spreads lie well apart, so the tests fix which side opens what but not the exact limit
// between them.
INSTANTIATE_TEST_SUITE_P(Spreads, GestureTest,
                         ::testing::Values(GestureCase{"Narrow", 100.f, true}, GestureCase{"Wide", 600.f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdBridgeShowTest, TheGestureIsOffUnlessTheConfigurationAllowsIt) {
    data().IsMediationDebugger = false;
    MakeBridge();
    // Four touches are enough for the held fingers and a tap, so only the flag can keep the
    // gesture from being noticed.
    for (int f = 0; f < 4; ++f) input().SetTouch(f, {100.f * f, 100.f});
    Step(2);
    EXPECT_FALSE(log().ContainsSubstring("3 finger trigger"));
}

// ---------------------------------------------------------------- hide, load, reload switches

TEST_F(AdBridgeShowTest, HideLoadAndTheReloadSwitches) {
    LoadedBridge();
    bridge().ShowAd(AD_TYPE::Banner, 0);
    auto* banner = Module<AdUnitModuleBanner_Base>(AD_TYPE::Banner);
    EXPECT_TRUE(banner->unitPrefab()->activeSelf());
    bridge().HideAd(AD_TYPE::Banner, 0);
    EXPECT_FALSE(banner->unitPrefab()->activeSelf());
    // The switch is written to the shared configuration and must change the listed formats alone;
    // Aoa keeps its value.
    bridge().SetReload(false, {AD_TYPE::Inter, AD_TYPE::Reward});
    EXPECT_FALSE(*data().KeepTryReload.Find(AD_TYPE::Inter));
    EXPECT_TRUE(*data().KeepTryReload.Find(AD_TYPE::Aoa));
    EXPECT_TRUE(bridge().isInitDone());
}

TEST_F(AdBridgeShowTest, AddCallbackAppendsAfterTheHandlersAlreadyThere) {
    MakeBridge();
    std::vector<int> order;
    bridge().Callbacks.At(AD_TYPE::Reward).Add(AdUnitEvent::OnRewarded, [&](AD_NETWORK, const AdEventData&) { order.push_back(1); });
    bridge().AddCallback(AD_TYPE::Reward, AdUnitEvent::OnRewarded, [&](AD_NETWORK, const AdEventData&) { order.push_back(2); });
    // The table is invoked directly, so no ad has to be shown. An order of 2 then 1 would mean the
    // new handler was put in front, and 2 alone that it replaced the first.
    bridge().Callbacks.At(AD_TYPE::Reward).Invoke(AdUnitEvent::OnRewarded, AD_NETWORK::Base, {});
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

}  // namespace
