/*
 * Drives the town's ads manager against a live simulated bridge and checks when it asks for an ad
 * and what state it leaves behind. Interstitials need arming first, either on the manager or
 * through a pending record that a later town start takes over. App-open ads are asked for by a
 * direct call or by the return from the background, with remote switches read from the stored
 * values. Whether an ad was asked for is judged from the bridge's log, so a test can tell a
 * skipped request from one that was made but not answered with an open ad.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/RectTransform.h"
#include "foundation/data/UserData.h"
#include "screens/ads/FirebaseKeys.h"
#include "tests/screens/ads/AdGatingFixture.h"

using namespace QUAV;
using ad_gating::AdGatingTest;

namespace {

// Two levels of absence matter here: a null pointer means no capping is installed for the unit,
// while a pointer to an empty optional means capping is installed but has not started counting.
// The second state lets the first show through.
bool Armed(AdBridge& bridge) {
    const auto* clock = bridge.CappingClock(AD_TYPE::Inter, 0);
    return clock && !clock->has_value();  // installed, and the first show is free
}

// ---------------------------------------------------------------- interstitial arming

TEST_F(AdGatingTest, ArmingWaitsTheDelayThenInstallsAFreeFirstShowAndStoresTheMarker) {
    MakeLoadedBridge();
    MakeManager();
    // The delay is 2 s and the steps add up to 1.9 s and then 2.1 s, so the checks fall just
    // before and just after the moment of arming.
    manager().LoadFirebaseCappingTimeInterAfter(2.f);
    manager().ShowInterAds();
    StepSeconds(1.9f);
    manager().ShowInterAds();
    EXPECT_EQ(ShowCalls("Inter"), 0) << "disarmed: skipped without asking";
    // The marker and the capping clock must both be missing until the delay has run out; a marker
    // stored early would record an arming that has not happened yet.
    EXPECT_FALSE(engine::Prefs::HasKey(AdsManager::Key_FirstShowInter));
    EXPECT_EQ(bridge().CappingClock(AD_TYPE::Inter, 0), nullptr);
    StepSeconds(0.2f);
    EXPECT_TRUE(manager().canShowInterAds);
    EXPECT_TRUE(Armed(bridge()));
    EXPECT_EQ(engine::Prefs::GetInt(AdsManager::Key_FirstShowInter), 1);
    float seconds = 0.f;
    ASSERT_TRUE(bridge().TryGetCappingInterval(AD_TYPE::Inter, 0, seconds));
    EXPECT_FLOAT_EQ(seconds, FirebaseKeys::inter_ad_capping_time().FloatValue()) << "read each time";
    manager().ShowInterAds();
    EXPECT_EQ(ShowCalls("Inter"), 1);
    // The count above proves that the bridge was asked; the missing capping line proves that the
    // request was not held back as well.
    EXPECT_FALSE(log().ContainsSubstring("Inter still capping time")) << "the first show is not held back";
}

// Arming without a delay takes effect within the call, so no step is needed before the flag is
// read. MakeManager has already run the scene start once, which is why Start is called by hand for
// the second one.
TEST_F(AdGatingTest, ANewTownStartDisarms) {
    MakeLoadedBridge();
    MakeManager();
    manager().LoadFirebaseCappingTimeInter();
    ASSERT_TRUE(manager().canShowInterAds);
    manager().Start();  // what the scene start does
    EXPECT_FALSE(manager().canShowInterAds);
}

// The delay counts from the remote answer, not from the town's start. With 3 s of delay and 2 s
// gone, 1 s is left, so the manager is still disarmed 0.9 s after the start and armed at 1.1 s.
// With 1 s of delay and 2 s gone nothing is left, and the manager is armed as soon as the town has
// started.
TEST_F(AdGatingTest, AnArmingWithoutATownIsKeptAndTheTownCountsWhatIsLeft) {
    MakeLoadedBridge();
    struct Case {
        const char* name;
        float delay;
        float beforeTown;   // seconds between the answer and the town's start
        float armedAfter;   // seconds after the town's start
    };
    const Case cases[] = {{"part of the delay left", 3.f, 2.f, 1.f}, {"the delay ran out", 1.f, 2.f, 0.f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The marker outlives the manager, so without this the second case would find the one
        // stored by the first.
        engine::Prefs::DeleteKey(AdsManager::Key_FirstShowInter);
        AdsManager::ArmInterstitialsAfter(c.delay);
        EXPECT_EQ(AdsManager::TryGetInstance(), nullptr) << "no manager is made for it";
        EXPECT_TRUE(eng().Module<InterArmingRecord>().HasPending());
        StepSeconds(c.beforeTown);
        MakeManager();
        EXPECT_FALSE(eng().Module<InterArmingRecord>().HasPending()) << "taken once";
        if (c.armedAfter > 0.f) {
            EXPECT_FALSE(manager().canShowInterAds);
            StepSeconds(c.armedAfter - 0.1f);
            EXPECT_FALSE(manager().canShowInterAds);
            StepSeconds(0.2f);
        }
        EXPECT_TRUE(manager().canShowInterAds);
        EXPECT_TRUE(engine::Prefs::HasKey(AdsManager::Key_FirstShowInter));
        // The next case expects no manager instance right after arming, so this one has to be gone
        // at once.
        engine::Object::DestroyImmediate(manager().gameObject());
    }
}

// With a manager present the pending record stays empty; a leftover entry would arm the next town
// a second time.
TEST_F(AdGatingTest, AnArmingWithTheTownPresentArmsItsManagerDirectly) {
    MakeLoadedBridge();
    MakeManager();
    AdsManager::ArmInterstitialsAfter(1.f);
    EXPECT_FALSE(eng().Module<InterArmingRecord>().HasPending());
    StepSeconds(1.1f);
    EXPECT_TRUE(manager().canShowInterAds);
}

TEST_F(AdGatingTest, TheCreativeBuildNeverAsksForInterstitialsOrAppOpenAds) {
    MakeLoadedBridge();
    MakeManager(/*creative=*/true);
    // Arming comes first so that the missing interstitial request is due to the creative flag and
    // not to a disarmed manager.
    manager().LoadFirebaseCappingTimeInter();
    manager().ShowInterAds();
    manager().ShowAOA();
    EXPECT_EQ(ShowCalls("Inter"), 0);
    EXPECT_EQ(ShowCalls("Aoa"), 0);
    eng().SetApplicationPause(true);
    eng().SetApplicationPause(false);
    EXPECT_EQ(ShowCalls("Aoa"), 1) << "the return from the background still asks";
}

// MakeManager passes false for the creative flag, so a true value afterwards can come from nothing
// but the stored flag. The flag is written and the user data initialised again before the manager
// exists, because the manager takes its state while starting up.
TEST_F(AdGatingTest, TheStoredRemoveAdsFlagMakesTheManagerCreative) {
    engine::Prefs::SetInt("RemoveAds", 1);
    if (UserData* d = UserData::Ins()) d->OnInitData();
    MakeLoadedBridge();
    MakeManager();
    EXPECT_TRUE(manager().isCreative);
}

// ---------------------------------------------------------------- MREC and panel

struct MrecCase {
    const char* name;
    bool state;
    bool loaded;  // the MREC has loaded, so the show is answered Open
    // Expected insets from the parent's left and right edges, both positive when the panel lies
    // inside.
    float left, right;
    // Asking and logging are separate: a show that is asked for but answered None leaves no log
    // line and does not move the panel.
    bool asked;
    bool logged;
};

class ShowMrecsTest : public AdGatingTest, public ::testing::WithParamInterface<MrecCase> {};

TEST_P(ShowMrecsTest, ResetsThePanelAndMovesItAsideOnceOpen) {
    const MrecCase& c = GetParam();
    MakeLoadedBridge(c.loaded);
    MakeManager();
    auto* panel = engine::GameObject::Create("Panel")->AddComponent<engine::RectTransform>();
    // Anchors stretched over the whole parent make the offsets plain edge distances: 100 from the
    // left and 50 from the right, the latter stored as -50. Both differ from 0, so a missing reset
    // would show.
    panel->SetAnchorMin({0, 0});
    panel->SetAnchorMax({1, 1});
    panel->SetOffsetMin({100.f, 20.f});
    panel->SetOffsetMax({-50.f, -30.f});
    manager().ShowMrecsAds(c.state, panel);
    // The panel is moved by the show's answer, so time has to pass before the offsets are read.
    StepSeconds(0.5f);
    EXPECT_EQ(ShowCalls("MRecs"), c.asked ? 1 : 0);
    EXPECT_FLOAT_EQ(panel->offsetMin().x, c.left);
    EXPECT_FLOAT_EQ(-panel->offsetMax().x, c.right);
    EXPECT_FLOAT_EQ(panel->offsetMin().y, 20.f) << "vertical offsets unchanged";
    EXPECT_FLOAT_EQ(panel->offsetMax().y, -30.f);
    EXPECT_EQ(log().Contains("ShowMrecAdsssss"), c.logged);
    EXPECT_FALSE(manager().bMrecShowing) << "not changed here";
}

INSTANTIATE_TEST_SUITE_P(Mrec, ShowMrecsTest,
                         ::testing::Values(MrecCase{"NotWanted", false, true, 0.f, 0.f, false, false},
                                           MrecCase{"AnsweredOpen", true, true, AdsManager::kMrecPanelLeft, 0.f, true, true},
                                           MrecCase{"AnsweredNone", true, false, 0.f, 0.f, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdGatingTest, ShowAndCloseTheMrecKeepTheShowingFlag) {
    MakeLoadedBridge();
    MakeManager();
    manager().ShowMrecAds();
    // The flag follows the call itself and is set before any step runs.
    EXPECT_TRUE(manager().bMrecShowing);
    EXPECT_EQ(ShowCalls("MRecs"), 1);
    manager().CloseMrecAds();
    EXPECT_FALSE(manager().bMrecShowing);
}

// ---------------------------------------------------------------- background and return

TEST_F(AdGatingTest, GoingToTheBackgroundRestartsTheAppOpenClocks) {
    MakeLoadedBridge();
    MakeManager();
    bridge().SetCappingTime([] { return 30.f; }, AD_TYPE::Aoa, true, 0);
    bridge().SetCappingTime([] { return 30.f; }, AD_TYPE::Aoa, true, 1);
    // Moving the time on by 5 s separates a clock restarted by the pause from one that was started
    // at installation.
    eng().clock().Advance(5.0);
    eng().SetApplicationPause(true);
    EXPECT_TRUE(log().Contains("Ứng dụng đã bị tạm dừng"));
    for (int unit : {0, 1}) {
        const auto* clock = bridge().CappingClock(AD_TYPE::Aoa, unit);
        ASSERT_NE(clock, nullptr);
        ASSERT_TRUE(clock->has_value()) << unit;
        EXPECT_EQ(**clock, LocalDateTime::Now()) << unit;
    }
    // The pause restarts the clocks without asking for an ad; asking belongs to the return.
    EXPECT_EQ(ShowCalls("Aoa"), 0);
}

struct UnitCase {
    const char* name;
    const char* value;
    int unit;
    const char* unitId;
};
class AppOpenUnitTest : public AdGatingTest, public ::testing::WithParamInterface<UnitCase> {};

// Checks the choice twice, as the unit number and as the id in the caption of the ad that appears,
// so a right number passed on wrongly would still fail.
TEST_P(AppOpenUnitTest, TheReturnAsksForTheUnitTheRemoteSwitchChooses) {
    const UnitCase& c = GetParam();
    MakeLoadedBridge();
    MakeManager();
    SetStored("open_ad_Admob_On_Off", c.value);
    EXPECT_EQ(AdsManager::AppOpenUnit(), c.unit);
    eng().SetApplicationPause(false);
    EXPECT_EQ(ShowCalls("Aoa"), 1);
    EXPECT_TRUE(CaptionNames(c.unitId));
}

INSTANTIATE_TEST_SUITE_P(Unit, AppOpenUnitTest,
                         ::testing::Values(UnitCase{"SwitchOn", "true", 0, "aoa-0"},
                                           UnitCase{"SwitchOff", "false", 1, "aoa-1"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdGatingTest, ShowAOAHonoursItsRemoteSwitch) {
    MakeLoadedBridge();
    MakeManager();
    // The same manager serves both halves, so the switch has to be read at the call and not kept
    // from the start. The final count of 1 also covers the refused call.
    SetStored("open_ad_on_off", "false");
    manager().ShowAOA();
    EXPECT_EQ(ShowCalls("Aoa"), 0);
    SetStored("open_ad_on_off", "true");
    manager().ShowAOA();
    EXPECT_EQ(ShowCalls("Aoa"), 1);
}

// ---------------------------------------------------------------- key catalogue

TEST_F(AdGatingTest, EachKeyIsReadAtTheMomentOfTheCall) {
    SetStored("inter_ad_capping_time", "12.5");
    EXPECT_EQ(FirebaseKeys::inter_ad_capping_time().Name(), "inter_ad_capping_time");
    EXPECT_DOUBLE_EQ(FirebaseKeys::inter_ad_capping_time().DoubleValue(), 12.5);
    // No fetch or restart lies between the two reads, so a key that kept its first value would
    // still give 12.5.
    SetStored("inter_ad_capping_time", "40");
    EXPECT_DOUBLE_EQ(FirebaseKeys::inter_ad_capping_time().DoubleValue(), 40.0);
    EXPECT_EQ(FirebaseKeys::mrec_on_off_Level_up().Name(), "mrec_on_off_Level_up");
}

}  // namespace
