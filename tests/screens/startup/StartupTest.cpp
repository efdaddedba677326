/*
 * Runs the startup inside the test process on stepped engine time and checks what follows from
 * device memory, stored preferences and served remote values. Preferences and the served table
 * have to be in place before Launch, because the loading scene acts on them from its start. The
 * tests then step frames until a condition holds and read the log, the scene objects and the
 * preferences. Time limits count from the start of the loading scene, not from the call that
 * waits.
 */
#include <gtest/gtest.h>

#include "engine/render/QualitySettings.h"
#include "engine/services/AnalyticsService.h"
#include "engine/ui/Text.h"
#include "foundation/data/UserData.h"
#include "screens/startup/LoadingScene.h"
#include "sdk/remote/FireBaseBridge.h"
#include "tests/screens/startup/StartupFixture.h"

using namespace QUAV;
using startup::StartupTest;

namespace {

constexpr const char* kLoadingDone = "[Pelmar3rdLib]==>Loading Done!<==";
constexpr const char* kOpenApp = "[Pelmar3rdLib]==> LogEvent open_app <==";
constexpr const char* kLevelStart = "Levellllll Start: 1, WorldID: 0";

// ---------------------------------------------------------------- device and launch

struct LaunchCase {
    const char* name;
    int memoryMb;
    bool secondLaunch;
    // Seconds the bar may take. Above 10 the test expects it to run for the full time, otherwise
    // only to finish by then.
    float maxTime;
    size_t conditions;
    int quality;
    // Takes both a later launch and enough memory: the second launch at 1536 MB still has none.
    bool aoaAtEnd;
};

class StartupTableTest : public StartupTest, public ::testing::WithParamInterface<LaunchCase> {};

TEST_P(StartupTableTest, TheLoadingFollowsTheDeviceAndTheLaunch) {
    const LaunchCase& c = GetParam();
    // The stored key is what makes this a later launch; a first launch stores it itself, as the
    // HasKey check below shows.
    if (c.secondLaunch) engine::Prefs::SetInt(LoadingScene::Key_CanShowAOA, 1);
    Launch(c.memoryMb);

    LoadingScene* scene = engine::FindObjectOfType<LoadingScene>();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->IsShowAoaStart, c.secondLaunch);
    ASSERT_NE(bar(), nullptr);
    EXPECT_FLOAT_EQ(bar()->maxTimeLoading(), c.maxTime);
    EXPECT_EQ(bar()->conditionDone().size(), c.conditions);
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), c.quality);
    EXPECT_EQ(Count(kOpenApp), 1);
    EXPECT_EQ(Count(kLevelStart), c.secondLaunch ? 0 : 1);
    EXPECT_TRUE(engine::Prefs::HasKey(LoadingScene::Key_CanShowAOA));
    for (int unit : {0, 1}) {
        // Two levels to check: the pointer is null when there is no clock for the unit, and the
        // optional is empty while the clock has not started.
        const auto* clock = adBridge()->CappingClock(AD_TYPE::Aoa, unit);
        ASSERT_NE(clock, nullptr) << unit;
        EXPECT_TRUE(clock->has_value()) << "the app-open capping starts counting";
    }

    Step(3);
    ASSERT_NE(engine::SceneManager::GetActiveScene(), nullptr);
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "BaseScene") << "the town replaced the loading scene";
    EXPECT_EQ(engine::SceneManager::GetSceneByName("LoadingScene"), nullptr);
    EXPECT_NE(bar(), nullptr) << "the bar stays across the load";

    ASSERT_TRUE(StepUntil([&] { return bar()->IsDone(); }, c.maxTime + 1.0));
    if (c.maxTime > 10.f) {
        EXPECT_NEAR(Since(), c.maxTime, 0.1) << "three conditions of which two are ever met";
    } else {
        // Only an upper bound, since the bar may finish as soon as its conditions are met.
        EXPECT_LT(Since(), c.maxTime + 0.05);
    }
    Step(2);
    const int done = LineIndex(kLoadingDone);
    ASSERT_GE(done, 0);
    const int show = LineIndex("[Pelmar3rdLib]==> AdBridge Call Show Ad Aoa!");
    // LineIndex gives -1 for a missing line and `done` is at least 0, so one comparison covers
    // both a missing request and one made too early. The count on the next line tells these two
    // apart.
    EXPECT_EQ(show > done, c.aoaAtEnd);
    EXPECT_EQ(ShowCalls("Aoa"), c.aoaAtEnd ? 1 : 0);

    // Looks in the analytics journal, because the log lines counted earlier do not prove that the
    // event reached the service.
    auto sent = [&](const std::string& name) {
        for (auto& e : eng().Module<engine::AnalyticsService>().Journal())
            if (e.name == name) return true;
        return false;
    };
    EXPECT_TRUE(sent("open_app"));
    EXPECT_EQ(sent("level_start"), !c.secondLaunch);
}

// 2048 MB itself gets the 7-second load and quality 2, so the low-memory treatment applies only
// below it. The case name becomes the test's suffix, so it must be unique and hold no spaces or
// dashes.
INSTANTIATE_TEST_SUITE_P(
    Launches, StartupTableTest,
    ::testing::Values(LaunchCase{"LowMemoryFirst", 1536, false, 30.f, 3, 0, false},
                      LaunchCase{"LowMemorySecond", 1536, true, 30.f, 3, 0, false},
                      LaunchCase{"Exactly2048First", 2048, false, 7.f, 2, 2, false},
                      LaunchCase{"Exactly2048Second", 2048, true, 7.f, 2, 2, true},
                      LaunchCase{"FourGigabytesFirst", 4096, false, 7.f, 2, 2, false},
                      LaunchCase{"FourGigabytesSecond", 4096, true, 7.f, 2, 2, true}),
    [](const auto& info) { return std::string(info.param.name); });

struct UnitCase {
    const char* name;
    const char* value;
    const char* unitId;
};

class StartupUnitTest : public StartupTest, public ::testing::WithParamInterface<UnitCase> {};

TEST_P(StartupUnitTest, TheAppOpenAdAtTheEndUsesTheUnitTheRemoteSwitchChooses) {
    const UnitCase& c = GetParam();
    // No app-open capping, so the ad shows and its caption names the unit.
    Serve({{"open_ad_Admob_On_Off", c.value}, {"open_ad_capping_time", "0"}});
    // Makes this a later launch; a first one would end without an app-open ad and so without a
    // caption to read.
    engine::Prefs::SetInt(LoadingScene::Key_CanShowAOA, 1);
    Launch(4096);
    ASSERT_TRUE(StepUntil([&] { return bar()->IsDone(); }, 8.0));
    Step(2);
    EXPECT_EQ(ShowCalls("Aoa"), 1);
    bool named = false;
    // The spaces around the id keep "aoa-1" from matching a longer id such as "aoa-10".
    for (engine::Text* t : engine::FindObjectsOfType<engine::Text>())
        named = named || t->text().find(std::string(" ID: ") + c.unitId + " ") != std::string::npos;
    EXPECT_TRUE(named) << c.unitId;
}

INSTANTIATE_TEST_SUITE_P(Units, StartupUnitTest,
                         ::testing::Values(UnitCase{"SwitchOn", "true", "aoa-0"},
                                           UnitCase{"SwitchOff", "false", "aoa-1"}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- interstitial arming

struct ArmingCase {
    const char* name;
    bool laterLaunch;  // "FirstShowInter" already stored
    bool creative;
    // 3 is the served delay_first_inters_ad_capping and 5 the served inter_ad_capping_time, which
    // takes its place once "FirstShowInter" is stored. The two differ so that reading the wrong
    // one fails the test.
    float delay;       // the delay the launch reads
};

class ArmingTableTest : public StartupTest, public ::testing::WithParamInterface<ArmingCase> {};

TEST_P(ArmingTableTest, InterstitialsWaitTheRemoteDelayThenShowAtOnce) {
    const ArmingCase& c = GetParam();
    Serve({{"delay_first_inters_ad_capping", "3"}, {"inter_ad_capping_time", "5"}});
    if (c.laterLaunch) engine::Prefs::SetInt(AdsManager::Key_FirstShowInter, 1);
    if (c.creative) {
        // Written before OnInitData so that the call runs with the preference in place; the effect
        // is checked through isCreative.
        engine::Prefs::SetInt(UserData::Key_RemoveAds, 1);
        UserData::Ins()->OnInitData();
    }
    Launch(4096);
    // The AdsManager belongs to the town, so the town has to replace the loading scene before the
    // lookup.
    Step(3);
    AdsManager* ads = AdsManager::TryGetInstance();
    ASSERT_NE(ads, nullptr);
    EXPECT_EQ(ads->isCreative, c.creative);

    // Before the delay: skipped without asking.
    ASSERT_FALSE(StepUntil([&] { return ads->canShowInterAds; }, c.delay));
    ads->ShowInterAds();
    EXPECT_EQ(ShowCalls("Inter"), 0);
    // Arming stores the key, not the skipped show, so a first launch still lacks it here.
    EXPECT_EQ(engine::Prefs::HasKey(AdsManager::Key_FirstShowInter), c.laterLaunch);

    // The answer comes within about two seconds of the start, then the delay runs.
    ASSERT_TRUE(StepUntil([&] { return ads->canShowInterAds; }, c.delay + 2.5));
    // With a delay of 3 the arming must fall between 3.5 and 5.5 seconds, which shows that the
    // delay runs from the remote answer and not from the scene start.
    EXPECT_GT(Since(), c.delay + 0.5);
    EXPECT_TRUE(engine::Prefs::HasKey(AdsManager::Key_FirstShowInter));
    const auto* clock = adBridge()->CappingClock(AD_TYPE::Inter, 0);
    ASSERT_NE(clock, nullptr);
    EXPECT_FALSE(clock->has_value()) << "the first show is free";
    ads->ShowInterAds();
    // A creative run is armed like the others, yet its show call never reaches the bridge.
    EXPECT_EQ(ShowCalls("Inter"), c.creative ? 0 : 1);
    EXPECT_FALSE(log().ContainsSubstring("Inter still capping time"));
}

INSTANTIATE_TEST_SUITE_P(Arming, ArmingTableTest,
                         ::testing::Values(ArmingCase{"FirstLaunch", false, false, 3.f},
                                           ArmingCase{"LaterLaunch", true, false, 5.f},
                                           ArmingCase{"Creative", false, true, 3.f}),
                         [](const auto& info) { return std::string(info.param.name); });

// Covers the answer arriving before the object that needs it exists. InterArmingRecord holds it as
// pending until the town's AdsManager takes it over.
TEST_F(StartupTest, AnArmingAnsweredWhileOnlyTheLoadingSceneIsLoadedArmsTheTown) {
    Serve({{"delay_first_inters_ad_capping", "3"}});
    // The remote values are already fetched, so the loading scene's question is answered at
    // its scene start, before the town exists.
    auto* fb = engine::GameObject::Create("FireBaseBridge")->AddComponent<FireBaseBridge>();
    // The cap of 600 frames turns a fetch that never ends into a failed assertion instead of a
    // hang.
    for (int i = 0; i < 600 && !fb->isFetchDOne(); ++i) Step();
    ASSERT_TRUE(fb->isFetchDOne());
    Launch(4096);
    EXPECT_NE(engine::SceneManager::GetSceneByName("LoadingScene"), nullptr);
    EXPECT_EQ(engine::FindObjectOfType<AdsManager>(), nullptr) << "none is made in the loading scene";
    EXPECT_TRUE(eng().Module<InterArmingRecord>().HasPending());

    Step(3);
    AdsManager* ads = AdsManager::TryGetInstance();
    ASSERT_NE(ads, nullptr);
    EXPECT_EQ(ads->gameObject()->scene()->name(), "BaseScene");
    EXPECT_FALSE(eng().Module<InterArmingRecord>().HasPending());
    EXPECT_FALSE(ads->canShowInterAds);
    ASSERT_TRUE(StepUntil([&] { return ads->canShowInterAds; }, 4.0));
    // The answer fell at the scene start, where Since also begins, so the 3 seconds stand alone,
    // without the wait for an answer that the table test allows for.
    EXPECT_NEAR(Since(), 3.0, 0.05) << "counted from the answer, not from the town's start";
    EXPECT_TRUE(engine::Prefs::HasKey(AdsManager::Key_FirstShowInter));
    ads->ShowInterAds();
    EXPECT_EQ(ShowCalls("Inter"), 1);
}

class BuiltInTableWithoutTheDelay : public StartupTest {
protected:
    // Set in the constructor because Prepare reads the list while it writes the content folder;
    // the test body would be too late.
    BuiltInTableWithoutTheDelay() { dropBuiltIn_ = {"delay_first_inters_ad_capping"}; }
};

// The key is missing from the built-in table only. The served table still has it, so the arming
// must use 2 and log no fallback to a default.
TEST_F(BuiltInTableWithoutTheDelay, TheDelayIsStillAskedForByItsKey) {
    Serve({{"delay_first_inters_ad_capping", "2"}});
    Launch(4096);
    Step(3);
    AdsManager* ads = AdsManager::TryGetInstance();
    ASSERT_NE(ads, nullptr);
    EXPECT_TRUE(StepUntil([&] { return ads->canShowInterAds; }, 5.0));
    EXPECT_FALSE(log().ContainsSubstring("Remote dont have key  using default value"));
}

}  // namespace
