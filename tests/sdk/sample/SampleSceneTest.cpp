/*
 * Loads the sample scene into the test's own engine and presses its canvas buttons, then compares
 * the label, the log, the bridge's events and the visible ad objects. The fixture's set-up takes
 * the bridge that the scene itself brings and watches every ad format on it. Ads are not loaded
 * right after the scene starts, so tests of refused shows press at once, while tests of successful
 * shows first step the engine until the bridge reports the ad as loaded.
 */
#include <gtest/gtest.h>

#include "engine/scene/SceneManager.h"
#include "engine/ui/Text.h"
#include "sdk/sample/AdManagerDemo.h"
#include "sdk/sample/FireBaseManagerDemo.h"
#include "sdk/sample/GameController.h"
#include "sdk/remote/FireBaseBridge.h"
#include "tests/sdk/AdBridgeFixture.h"

using namespace QUAV;

namespace {

// The sample scene of the game's content, driven through its buttons.
class SampleSceneTest : public testing_support::AdBridgeTest {
protected:
    // The step after the load comes before the bridge is fetched, and the watches come last
    // because they need that bridge. A failed assertion here keeps the test body from running.
    void SetUp() override {
        AdBridgeTest::SetUp();
        ASSERT_TRUE(engine::SceneManager::LoadScene("SampleScene"));
        Step();
        bridge_ = AdBridge::TryGetInstance();
        ASSERT_NE(bridge_, nullptr) << "the scene's bridge starts the SDK";
        for (AD_TYPE t : engine::EnumValues<AD_TYPE>()) Watch(t);
    }
    // Click returns the object that took the click, so a result other than the button means that
    // something lies over it. The assertion on a missing button leaves only this helper, not the
    // calling test.
    void Press(const std::string& button) {
        engine::GameObject* go = driver().Find("Canvas/" + button);
        ASSERT_NE(go, nullptr) << button;
        EXPECT_EQ(driver().Click(go), go) << button << " is not covered";
    }
    std::string Label() {
        engine::GameObject* go = driver().Find("Canvas/Text");
        return go ? go->GetComponent<engine::Text>()->text() : "<none>";
    }
    // A bridge without a notice object counts as not showing one.
    bool NoticeShowing() { return bridge().noAdText() && bridge().noAdText()->activeInHierarchy(); }
};

TEST_F(SampleSceneTest, FullScreenHandlersAskTheBridgeForUnitZeroAndSayWhenItIsNotLoaded) {
    struct Row {
        const char* handler;
        AD_TYPE format;
        bool notice;
        const char* text;
    };
    // The rewarded row last: it alone makes the no-ad notice.
    const Row rows[] = {{"ShowInter", AD_TYPE::Inter, false, "inter not loaded yet!"},
                        {"ShowAoa", AD_TYPE::Aoa, false, "Aoa not loaded yet!"},
                        {"ShowReward", AD_TYPE::Reward, true, "Reward not loaded yet!"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.handler);
        const std::string format(engine::EnumName(row.format));
        // Log and events are emptied before the press, so the checks below see this row alone and
        // the single-event count holds.
        log().Clear();
        events_.clear();
        Press(row.handler);
        EXPECT_EQ(Label(), row.text);
        EXPECT_TRUE(log().Contains("[Pelmar3rdLib]==> AdBridge Call Show Ad " + format + "!"));
        EXPECT_TRUE(log().Contains("[Pelmar3rdLib]==> Ad " + format + "_Base not loaded yet !"));
        EXPECT_FALSE(log().ContainsSubstring("implement here"));
        EXPECT_EQ(NoticeShowing(), row.notice);
        Step(3);
        auto failed = EventsOf(AdUnitEvent::OnShowFailed);
        // Exactly one failure per press. The assertion also guards the index used below.
        ASSERT_EQ(failed.size(), 1u);
        EXPECT_EQ(failed[0].format, row.format);
        EXPECT_EQ(failed[0].Text(0), "0") << "unit 0";
        EXPECT_EQ(failed[0].Text(1), "AD_not_ready");
    }
}

TEST_F(SampleSceneTest, ALoadedInterstitialShowsWithoutAWordAndTheNoticeLineNeedsTheFlag) {
    // Unloaded, the flag alone does not log it.
    AdManagerDemo* demo = AdManagerDemo::Instant();
    // The flag is tried on an unloaded ad first, so this precondition must hold or the check would
    // prove nothing.
    ASSERT_FALSE(bridge().IsAdLoaded(AD_TYPE::Inter, 0));
    demo->ShowInterstitial(nullptr, true, 0, "");
    EXPECT_FALSE(log().ContainsSubstring("implement here"));

    ASSERT_TRUE(StepUntil([&] { return bridge().IsAdLoaded(AD_TYPE::Inter, 0); }, 60 * 60));
    log().Clear();
    Press("ShowInter");
    EXPECT_EQ(Label(), "");
    EXPECT_TRUE(log().Contains("[Pelmar3rdLib]==> Inter - inter-0 show! <=="));
    EXPECT_FALSE(log().ContainsSubstring("implement here")) << "the button asks for no notice";
    // Showing uses up the loaded ad. It has to be closed and the next one loaded before the second
    // show can succeed.
    driver().Click(driver().Find("InterModule/Interstitial(Clone)/Panel/Close"));
    ASSERT_TRUE(StepUntil([&] { return bridge().IsAdLoaded(AD_TYPE::Inter, 0); }, 60 * 60));

    log().Clear();
    // Same call as at the start with the flag set, but now the ad is loaded, and only this
    // combination logs the notice line.
    demo->ShowInterstitial(nullptr, true, 0, "sample");
    EXPECT_TRUE(log().Contains("[Pelmar3rdLib] ==> implement here, show popup for example!"));
}

TEST_F(SampleSceneTest, BannerAndMrecButtonsShowAndHideUnitZero) {
    ASSERT_TRUE(StepUntil([&] { return bridge().IsAdLoaded(AD_TYPE::MRecs, 0); }, 60 * 60));
    ASSERT_TRUE(StepUntil([&] { return bridge().IsAdLoaded(AD_TYPE::Banner, 0); }, 60 * 60));
    // False both for an object that does not exist and for one that exists but is hidden, so the
    // same check serves before and after hiding.
    auto shown = [&](const char* path) {
        engine::GameObject* go = driver().Find(path);
        return go && go->activeInHierarchy();
    };
    Press("ShowBanner");
    EXPECT_TRUE(log().Contains("[Pelmar3rdLib]==> Banner show! <=="));
    EXPECT_TRUE(shown("BannerModule/Banner(Clone)"));
    Press("ShowMrecs");
    EXPECT_TRUE(log().Contains("[Pelmar3rdLib]==> MRecs show! <=="));
    EXPECT_TRUE(shown("MRecsModule/Mrecs(Clone)"));
    // Both views are up at this point, and each hide button is checked against its own view.
    Press("hidebanner");
    EXPECT_FALSE(shown("BannerModule/Banner(Clone)"));
    Press("HideMreacs");
    EXPECT_FALSE(shown("MRecsModule/Mrecs(Clone)"));
    EXPECT_EQ(Label(), "") << "layout handlers say nothing";
}

TEST_F(SampleSceneTest, TheManagersLiveAcrossLoadsAndTheAnalyticsBridgeComesWithTheDemo) {
    EXPECT_NE(FireBaseBridge::TryGetInstance(), nullptr);
    AdManagerDemo* demo = AdManagerDemo::TryGetInstance();
    ASSERT_NE(demo, nullptr);
    EXPECT_EQ(demo->gameObject()->scene()->name(), "DontDestroyOnLoad");
    EXPECT_EQ(demo->_adManager(), &bridge());
    ASSERT_TRUE(engine::SceneManager::LoadScene("SampleScene"));
    Step();
    // The same pointer after a second load means the first manager survived and the scene's new
    // copy did not take its place.
    EXPECT_EQ(AdManagerDemo::TryGetInstance(), demo);
}

}  // namespace
