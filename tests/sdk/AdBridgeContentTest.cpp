#include <gtest/gtest.h>

#include <map>

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "sdk/networks/BaseModules.h"
#include "tests/sdk/AdBridgeFixture.h"

using namespace QUAV;
using testing_support::ShowLog;

namespace {

// The bridge over the game's own configuration and templates, with a fixed seed: the run is
// the same every time.
class AdBridgeContentTest : public testing_support::AdBridgeTest {
protected:
    void SetUp() override {
        settings_.seed = 7;
        AdBridgeTest::SetUp();
    }
    // Steps one frame at a time; the frames at which lines containing `text` appeared.
    std::vector<int64_t> FramesOf(const std::string& text, int frames) {
        std::vector<int64_t> at;
        for (int i = 0; i < frames; ++i) {
            const size_t before = log().Lines().size();
            Step();
            for (size_t k = before; k < log().Lines().size(); ++k)
                if (log().Lines()[k].text.find(text) != std::string::npos) at.push_back(eng().timeState().frameCount);
        }
        return at;
    }
    template <class M>
    M* Module(AD_TYPE t) {
        return dynamic_cast<M*>(bridge().GetModule(AD_NETWORK::Base)->AdUnitModule().At(t).Get());
    }
};

TEST_F(AdBridgeContentTest, AFullRunOfInterstitialAndRewardedAdsOverTheGamesContent) {
    MakeBridge();
    // The simulated network's modules are made at start-up, in format order.
    std::vector<std::string> made;
    for (size_t i = 0; i < bridge().transform()->childCount(); ++i)
        made.push_back(bridge().transform()->GetChild(i)->gameObject()->name());
    EXPECT_EQ(made, (std::vector<std::string>{"AoaModule", "BannerModule", "InterModule", "RewardModule", "NativeModule",
                                              "MRecsModule", "CollapseModule"}));
    EXPECT_TRUE(log().Contains("[Pelmar3rdLib]Module Base->Inter start init!"));

    // Each unit's load lines come at 1 s steps until its draw succeeds.
    const int64_t start = eng().timeState().frameCount;
    std::vector<int64_t> interLines = FramesOf("inter-0", 60 * 6);
    ASSERT_FALSE(interLines.empty());
    EXPECT_NEAR(static_cast<double>(interLines[0] - start), 60.0, 1.0);
    for (size_t i = 1; i < interLines.size(); ++i) EXPECT_NEAR(static_cast<double>(interLines[i] - interLines[i - 1]), 60.0, 1.0);
    ASSERT_TRUE(bridge().IsAdLoaded(AD_TYPE::Inter, 0));
    ASSERT_TRUE(bridge().IsAdLoaded(AD_TYPE::Reward, 0));

    // An interstitial with a 30 s capping whose first show is free.
    Watch(AD_TYPE::Inter);
    bridge().SetCappingTime([] { return 30.f; }, AD_TYPE::Inter, true, 0);
    ShowLog first;
    bridge().ShowAd(AD_TYPE::Inter, 0, first.Callback(), false, "level_end");
    ASSERT_EQ(first.States(), (std::vector<AdUnitState>{AdUnitState::PreOpen, AdUnitState::Open}));
    auto* inter = Module<AdUnitModuleInter_Base>(AD_TYPE::Inter);
    EXPECT_TRUE(inter->unitPrefab()->activeInHierarchy());
    auto* close = inter->unitPrefab()->GetComponentInChildren<engine::Button>(true);
    ASSERT_NE(close, nullptr);
    EXPECT_NE(driver().Click(close->gameObject()), nullptr);
    EXPECT_EQ(first.States().back(), AdUnitState::Closed);
    ASSERT_TRUE(bridge().CappingClock(AD_TYPE::Inter, 0)->has_value());
    EXPECT_FALSE(inter->unitPrefab()->activeSelf());
    const size_t linesBefore = log().Lines().size();
    StepSeconds(1.05f);  // the reload started by the close draws after 1 s
    bool reloaded = false;
    for (size_t k = linesBefore; k < log().Lines().size(); ++k)
        reloaded |= log().Lines()[k].text.find("Inter - inter-0") != std::string::npos;
    EXPECT_TRUE(reloaded);

    // Within the 30 s the next interstitial is refused.
    events_.clear();
    ShowLog second;
    const int64_t asked = eng().timeState().frameCount;
    bridge().ShowAd(AD_TYPE::Inter, 0, second.Callback(), false, "level_end");
    EXPECT_TRUE(second.states.empty());
    Step();
    EXPECT_EQ(second.States(), std::vector<AdUnitState>{AdUnitState::None});
    EXPECT_EQ(second.frames[0], asked + 1);
    Step();
    auto failed = EventsOf(AdUnitEvent::OnShowFailed);
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0].frame, asked + 2);
    EXPECT_EQ(failed[0].Text(1), "Capping_time");

    // A rewarded ad whose reward button is pressed three times.
    ShowLog reward;
    bridge().ShowAd(AD_TYPE::Reward, 0, reward.Callback(), true, "skill");
    ASSERT_EQ(reward.States(), (std::vector<AdUnitState>{AdUnitState::PreOpen, AdUnitState::Open}));
    auto* rewarded = Module<AdUnitmoduleReward_Base>(AD_TYPE::Reward);
    for (int i = 0; i < 3; ++i) driver().Click(rewarded->buttons[1]->gameObject());
    driver().Click(rewarded->buttons[0]->gameObject());
    EXPECT_EQ(reward.States(), (std::vector<AdUnitState>{AdUnitState::PreOpen, AdUnitState::Open, AdUnitState::Watched,
                                                         AdUnitState::Watched, AdUnitState::Watched, AdUnitState::Closed}));
}

}  // namespace
