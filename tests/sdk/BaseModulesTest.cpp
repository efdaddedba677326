/*
 * Drives the simulated network's ad units through the bridge with scripted draws and checks the
 * states, log lines, events and panel anchors that result. A test sets its options and units,
 * scripts the draws, builds the bridge, steps past the first load, then shows a unit and clicks
 * its buttons. Draws are taken in order from one shared script, so the value for a show is queued
 * just before it. Callback states are there at once, while watched events are read after further
 * frames. The last test checks the anchor calculation without a bridge.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "sdk/networks/BaseModules.h"
#include "tests/sdk/AdBridgeFixture.h"

using namespace QUAV;
using testing_support::ShowLog;

namespace {

class BaseModulesTest : public testing_support::AdBridgeTest {
protected:
    // One unit of each format on the simulated network; draws scripted by each test.
    void MakeWith(std::vector<int> script) {
        // Six units make six first loads, so callers pass six ones to let each load succeed on its
        // first draw.
        Units({{AD_TYPE::Aoa, {{AD_NETWORK::Base, "a0"}}},
               {AD_TYPE::Inter, {{AD_NETWORK::Base, "i0"}}},
               {AD_TYPE::Reward, {{AD_NETWORK::Base, "r0"}}},
               {AD_TYPE::Banner, {{AD_NETWORK::Base, "b0"}}},
               {AD_TYPE::MRecs, {{AD_NETWORK::Base, "m0"}}},
               {AD_TYPE::Collapse, {{AD_NETWORK::Base, "c0"}}}});
        // Set before the bridge exists, so that no load can draw ahead of the script.
        draws().Script(script);
        MakeBridge();
    }
    template <class M>
    M* Module(AD_TYPE t) {
        // The cast gives null when the unit's module is of another class, so M has to match the
        // format t.
        return dynamic_cast<M*>(bridge().GetModule(AD_NETWORK::Base)->AdUnitModule().At(t).Get());
    }
    static std::string Caption(SimulatedAdUnitModule* m) {
        return m->unitPrefab()->GetComponentInChildren<engine::Text>(true)->text();
    }
    static engine::Button* ButtonAt(SimulatedAdUnitModule* m, size_t i) {
        auto buttons = m->unitPrefab()->GetComponentsInChildren<engine::Button>(true);
        // Buttons are numbered in the order the search returns them; an index past the end gives
        // null instead of reading out of range.
        return i < buttons.size() ? buttons[i] : nullptr;
    }
    // Steps frame by frame, returning the frame of the first new log line containing `text`.
    int64_t FrameOfLine(const std::string& text, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            // The count is taken before the step, so only lines written during that step are
            // searched. Repeated calls with the same text therefore find successive occurrences,
            // not the first one again.
            const size_t before = log().Lines().size();
            Step();
            for (size_t k = before; k < log().Lines().size(); ++k)
                if (log().Lines()[k].text.find(text) != std::string::npos) return eng().timeState().frameCount;
        }
        // With -1 a frame difference such as first - start turns negative, so a line that never
        // came fails the comparison.
        return -1;
    }
};

TEST_F(BaseModulesTest, LoadsFailAndRetryEverySecondUntilADrawSucceeds) {
    // Loads draw in set-up order: app-open first. Fail, fail, then success for it; the rest succeed.
    Units({{AD_TYPE::Aoa, {{AD_NETWORK::Base, "a0"}}}, {AD_TYPE::Inter, {{AD_NETWORK::Base, "i0"}}}});
    // The two units alternate: round one reads 0 and 0, round two 0 and 1, and the last 1 is
    // app-open's third try. App-open thus fails twice and the interstitial once.
    draws().Script({0, 0, 0, 1, 1});
    MakeBridge();
    Watch(AD_TYPE::Aoa);
    const int64_t start = eng().timeState().frameCount;
    const int64_t first = FrameOfLine("[Pelmar3rdLib]==> Aoa load failed! <==", 100);
    EXPECT_TRUE(log().Contains("[Pelmar3rdLib]==>  Inter - i0  load failed! <=="));
    const int64_t second = FrameOfLine("[Pelmar3rdLib]==> Aoa load failed! <==", 100);
    const int64_t third = FrameOfLine("[Pelmar3rdLib]==> Aoa loaded! <==", 100);
    EXPECT_TRUE(log().Contains("[Pelmar3rdLib]==> Inter - i0 loaded! <=="));
    // Sixty frames are the one-second wait between tries; one frame of tolerance absorbs rounding
    // in the accumulated time.
    EXPECT_NEAR(static_cast<double>(first - start), 60.0, 1.0);
    EXPECT_NEAR(static_cast<double>(second - first), 60.0, 1.0);
    EXPECT_NEAR(static_cast<double>(third - second), 60.0, 1.0);
    EXPECT_TRUE(bridge().IsAdLoaded(AD_TYPE::Aoa, 0));
    Step(3);
    auto failed = EventsOf(AdUnitEvent::OnLoadFailed);
    // Only app-open is watched, so the interstitial's own failure is not counted here.
    ASSERT_EQ(failed.size(), 2u);
    EXPECT_EQ(failed[0].Text(0), "a0");
    EXPECT_EQ(failed[0].Text(1), "fake load fail, dont worry!");
    ASSERT_EQ(EventsOf(AdUnitEvent::OnLoaded).size(), 1u);
    EXPECT_EQ(EventsOf(AdUnitEvent::OnLoaded)[0].Text(0), "a0");
}

TEST_F(BaseModulesTest, AShowNamesTheUnitInItsCaptionAndAFailedDrawKeepsTheFlags) {
    MakeWith(std::vector<int>(6, 1));
    // Just over the one-second load wait, so the unit is loaded before it is shown.
    StepSeconds(1.1f);
    auto* inter = Module<AdUnitModuleInter_Base>(AD_TYPE::Inter);
    // One show in ten fails.
    draws().Script({0});
    ShowLog failed;
    bridge().ShowAd(AD_TYPE::Inter, 0, failed.Callback());
    // A failed show still reports PreOpen first, so PreOpen is no proof that the ad will open.
    EXPECT_EQ(failed.States(), (std::vector<AdUnitState>{AdUnitState::PreOpen, AdUnitState::Interupt}));
    EXPECT_FALSE(inter->unitPrefab()->activeSelf());
    EXPECT_FALSE(inter->IsUnitShowed());
    // The failure does not use up the load, which is why the second show below needs no new wait.
    EXPECT_TRUE(inter->IsLoaded(0));
    EXPECT_TRUE(log().Contains("[Pelmar3rdLib]==> Inter - i0 show failed! This is fake sitiuation for testing purpose,dont "
                               "worry, your code is OK <=="));
    draws().Script({3});
    ShowLog shown;
    bridge().ShowAd(AD_TYPE::Inter, 0, shown.Callback());
    EXPECT_EQ(shown.States(), (std::vector<AdUnitState>{AdUnitState::PreOpen, AdUnitState::Open}));
    EXPECT_TRUE(inter->unitPrefab()->activeSelf());
    EXPECT_TRUE(inter->IsUnitShowed());
    EXPECT_EQ(Caption(inter), "Tarvik SDK Inter base \n ID: i0 \n Ad network: Base");
    EXPECT_TRUE(log().Contains("[Pelmar3rdLib]==> Inter - i0 show! <=="));
    // ShowAd was given no placement, so the module holds the default text.
    EXPECT_EQ(inter->placement(), "none");
}

TEST_F(BaseModulesTest, ClosingAnAppOpenAdReloadsThatUnit) {
    MakeWith(std::vector<int>(6, 1));
    StepSeconds(1.1f);
    // Watching starts after the first load, so the event list below begins with the show and not
    // with an earlier OnLoaded.
    Watch(AD_TYPE::Aoa);
    auto* aoa = Module<AdUnitModuleAoa_Base>(AD_TYPE::Aoa);
    draws().Script({5});
    ShowLog shown;
    bridge().ShowAd(AD_TYPE::Aoa, 0, shown.Callback());
    EXPECT_TRUE(log().Contains("[Pelmar3rdLib]==> Aoa show! <=="));
    // The close comes back through the same callback that reported the opening.
    driver().Click(ButtonAt(aoa, 0)->gameObject());
    EXPECT_EQ(shown.States().back(), AdUnitState::Closed);
    EXPECT_TRUE(log().Contains("[Pelmar3rdLib]==> Aoa close! <=="));
    EXPECT_FALSE(aoa->unitPrefab()->activeSelf());
    EXPECT_FALSE(aoa->IsLoaded(0));
    // Closing cleared the loaded flag and started a new one-second wait; this value has to be
    // queued before that wait ends.
    draws().Script({1});
    StepSeconds(1.05f);
    EXPECT_TRUE(aoa->IsLoaded(0));
    // Events have their own order: OnShowed arrives ahead of OnPreOpen, while callback states in
    // the other tests run PreOpen, then Open.
    std::vector<AdUnitEvent> seen;
    for (auto& e : events_) seen.push_back(e.event);
    EXPECT_EQ(seen, (std::vector<AdUnitEvent>{AdUnitEvent::OnShowed, AdUnitEvent::OnPreOpen, AdUnitEvent::OnClosed,
                                              AdUnitEvent::OnLoaded}));
    // Hide only raises the closed event.
    aoa->Hide(0);
    // The last event so far was OnLoaded, so an OnClosed at the back can only come from this Hide.
    Step();
    EXPECT_EQ(events_.back().event, AdUnitEvent::OnClosed);
}

TEST_F(BaseModulesTest, ThreeRewardPressesAnswerWatchedThreeTimesThenClosed) {
    MakeWith(std::vector<int>(6, 1));
    StepSeconds(1.1f);
    Watch(AD_TYPE::Reward);
    auto* reward = Module<AdUnitmoduleReward_Base>(AD_TYPE::Reward);
    // Button 0 closes the ad and button 1 grants the reward. The test stops here on another count,
    // because both indexes are used below.
    ASSERT_EQ(reward->buttons.size(), 2u);
    draws().Script({4});
    ShowLog shown;
    bridge().ShowAd(AD_TYPE::Reward, 0, shown.Callback(), false, "skill");
    // A press grants at once and leaves the ad open, so code handling Watched must expect it more
    // than once per show.
    for (int i = 0; i < 3; ++i) driver().Click(reward->buttons[1]->gameObject());
    EXPECT_TRUE(reward->unitPrefab()->activeSelf());
    driver().Click(reward->buttons[0]->gameObject());
    EXPECT_EQ(shown.States(), (std::vector<AdUnitState>{AdUnitState::PreOpen, AdUnitState::Open, AdUnitState::Watched,
                                                        AdUnitState::Watched, AdUnitState::Watched, AdUnitState::Closed}));
    EXPECT_EQ(log().Count("[Pelmar3rdLib]==> Reward reward! <=="), 3);
    Step(3);
    auto rewarded = EventsOf(AdUnitEvent::OnRewarded);
    ASSERT_EQ(rewarded.size(), 3u);
    // The event carries no data, not even the "skill" placement given to ShowAd.
    EXPECT_TRUE(rewarded[0].data.empty());
    EXPECT_THROW(reward->Hide(0), NotImplementedException);
}

TEST_F(BaseModulesTest, ABannerShowsItselfWhenConfiguredAndNeverInTheCheatBuild) {
    for (bool cheat : {false, true}) {
        SCOPED_TRACE(cheat ? "cheat build" : "normal build");
        data().BannerDefaultShow = true;
        data().CHEAT_BUILD = cheat;
        data().BannerPosition = BannerPosition::TopCenter;
        MakeWith(std::vector<int>(6, 1));
        auto* banner = Module<AdUnitModuleBanner_Base>(AD_TYPE::Banner);
        // The default show follows the load, so nothing is visible yet in either build.
        EXPECT_FALSE(banner->unitPrefab()->activeSelf());
        StepSeconds(1.1f);
        EXPECT_TRUE(banner->IsLoaded(0));
        // The cheat build still loads the banner but leaves it hidden.
        EXPECT_EQ(banner->unitPrefab()->activeSelf(), !cheat);
        auto* panel = banner->panel();
        ASSERT_NE(panel, nullptr);
        // TopCenter at size s = 0.12 runs from s to 1 - s across, 0.12 to 0.88, and from 1 - s to
        // 1 in height, 0.88 to 1.
        EXPECT_NEAR(panel->anchorMin().x, 0.12f, 1e-6f);
        EXPECT_NEAR(panel->anchorMin().y, 0.88f, 1e-6f);
        EXPECT_NEAR(panel->anchorMax().x, 0.88f, 1e-6f);
        EXPECT_NEAR(panel->anchorMax().y, 1.f, 1e-6f);
        if (cheat) {
            ShowLog shown;
            // An explicit show is refused as well. The callback gets no state at all, so the
            // return value is the only sign of it.
            EXPECT_FALSE(banner->Show(0, shown.Callback(), ""));
            EXPECT_TRUE(shown.states.empty());
        }
        // Removes this pass's bridge at once, so the next pass does not start beside it.
        engine::Object::DestroyImmediate(bridge().gameObject());
        Step();
    }
}

TEST_F(BaseModulesTest, AnMrecsFirstShowOpensFullSizeWithAClickBeforeOpenAndTheButtonToggles) {
    data().BannerPosition = BannerPosition::BottomCenter;
    data().MrecsPosition = BannerPosition::TopLeft;  // not read: the MREC takes the banner's position
    MakeWith(std::vector<int>(6, 1));
    StepSeconds(1.1f);
    Watch(AD_TYPE::MRecs);
    auto* mrec = Module<AdUnitModuleMrecs_Base>(AD_TYPE::MRecs);
    auto* label = mrec->toggleButton()->gameObject()->GetComponentInChildren<engine::Text>(true);
    draws().Script({2});
    ShowLog shown;
    bridge().ShowAd(AD_TYPE::MRecs, 0, shown.Callback());
    // Showing flips the size as a press does, which reports Click ahead of Open. From the
    // collapsed start, the first show ends at full size.
    EXPECT_EQ(shown.States(), (std::vector<AdUnitState>{AdUnitState::PreOpen, AdUnitState::Click, AdUnitState::Open}));
    // The label names what the next press will do, so "Collapse" means the panel is at full size
    // now.
    EXPECT_EQ(label->text(), "Collapse");
    EXPECT_NEAR(mrec->panel()->anchorMax().y, 0.3f, 1e-6f);
    EXPECT_NEAR(mrec->panel()->anchorMin().x, 0.3f, 1e-6f);
    driver().Click(mrec->toggleButton()->gameObject());
    EXPECT_EQ(label->text(), "Full");
    EXPECT_NEAR(mrec->panel()->anchorMax().y, 0.12f, 1e-6f);
    EXPECT_EQ(shown.States().back(), AdUnitState::Click);
    driver().Click(mrec->toggleButton()->gameObject());
    EXPECT_EQ(label->text(), "Collapse");
    Step(2);
    auto clicks = EventsOf(AdUnitEvent::OnClick);
    // One click comes from the show itself and two from the presses.
    ASSERT_EQ(clicks.size(), 3u);
    EXPECT_EQ(clicks[0].Text(0), "m0");
    // Showing again without a press in between opens it collapsed.
    draws().Script({2});
    // The panel is at full size here, so the flip made by this show collapses it. A null callback
    // is accepted.
    mrec->Show(0, nullptr, "");
    EXPECT_EQ(label->text(), "Full");
    EXPECT_TRUE(log().Contains("MRecsModule---0"));
}

TEST_F(BaseModulesTest, ACustomPositionKeepsThePanelsOwnAnchors) {
    data().CollapsePosition = BannerPosition::Custom;
    MakeWith(std::vector<int>(6, 1));
    StepSeconds(1.1f);
    auto* collapse = Module<AdUnitModuleCollapse_Base>(AD_TYPE::Collapse);
    const engine::Vector2 lo = collapse->panel()->anchorMin(), hi = collapse->panel()->anchorMax();
    draws().Script({2});
    collapse->Show(0, nullptr, "");
    driver().Click(collapse->toggleButton()->gameObject());
    EXPECT_EQ(collapse->panel()->anchorMin(), lo);
    EXPECT_EQ(collapse->panel()->anchorMax(), hi);
    // The show and the press flip the size twice, ending collapsed. With Custom the label follows
    // the toggle although the anchors stay put.
    EXPECT_EQ(collapse->toggleButton()->gameObject()->GetComponentInChildren<engine::Text>(true)->text(), "Full");
}

// A position with its expected anchors: min is the lower left corner and max the upper right, as
// fractions of the parent.
struct AnchorCase {
    BannerPosition position;
    float minX, minY, maxX, maxY;  // at s = 0.3
};

TEST(BannerAnchorsTest, EachPositionAnchorsThePanelAtBothSizes) {
    // The centre row gives the same anchors as the top row. Left and right positions take half the
    // width, while the middle column runs from s to 1 - s.
    const AnchorCase cases[] = {
        {BannerPosition::TopLeft, 0.f, 0.7f, 0.5f, 1.f},      {BannerPosition::CenterLeft, 0.f, 0.7f, 0.5f, 1.f},
        {BannerPosition::TopCenter, 0.3f, 0.7f, 0.7f, 1.f},   {BannerPosition::Centered, 0.3f, 0.7f, 0.7f, 1.f},
        {BannerPosition::TopRight, 0.5f, 0.7f, 1.f, 1.f},     {BannerPosition::CenterRight, 0.5f, 0.7f, 1.f, 1.f},
        {BannerPosition::BottomLeft, 0.f, 0.f, 0.5f, 0.3f},   {BannerPosition::BottomCenter, 0.3f, 0.f, 0.7f, 0.3f},
        {BannerPosition::BottomRight, 0.5f, 0.f, 1.f, 0.3f},
    };
    for (const AnchorCase& c : cases) {
        SCOPED_TRACE(std::string(engine::EnumName(c.position)));
        engine::Vector2 lo, hi;
        ASSERT_TRUE(BannerAnchors(c.position, 0.3f, lo, hi));
        EXPECT_NEAR(lo.x, c.minX, 1e-6f);
        EXPECT_NEAR(lo.y, c.minY, 1e-6f);
        EXPECT_NEAR(hi.x, c.maxX, 1e-6f);
        EXPECT_NEAR(hi.y, c.maxY, 1e-6f);
    }
    engine::Vector2 lo, hi;
    // The smaller size is lower but wider: 1 - 2 * 0.12 = 0.76 of the width, against 0.4 at s =
    // 0.3.
    ASSERT_TRUE(BannerAnchors(BannerPosition::BottomCenter, 0.12f, lo, hi));
    EXPECT_NEAR(lo.x, 0.12f, 1e-6f);
    EXPECT_NEAR(hi.x, 0.88f, 1e-6f);
    EXPECT_NEAR(hi.y, 0.12f, 1e-6f);
    // False means there are no anchors to apply, so the panel keeps its own.
    EXPECT_FALSE(BannerAnchors(BannerPosition::Custom, 0.12f, lo, hi));
}

}  // namespace
