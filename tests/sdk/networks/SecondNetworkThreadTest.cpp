#include <gtest/gtest.h>

#include <atomic>

#include "tests/sdk/networks/MaxFixture.h"

using namespace QUAV;

namespace {

// The stand-in calls back on its worker; every handler of the modules must still run on the
// main thread, and so must the show callback and the bridge's event handlers.
class SecondNetworkThreadTest : public testing_support::MaxModulesTest {
protected:
    std::atomic<int> offMain_{0};
    void Note() {
        if (!eng().IsMainThread()) ++offMain_;
    }
};

TEST_F(SecondNetworkThreadTest, ARewardedShowAndABannerLoadRunOnTheMainThreadUnderWorkerDelivery) {
    secondNetwork().SetDelivery(engine::ServiceDelivery::Worker);
    // Stand-in listeners of the test see the worker.
    std::atomic<int> workerCalls{0};
    engine::MaxFullScreenListener seen;
    seen.Loaded = [&](const std::string&, const engine::MediationAdInfo&) {
        if (!eng().IsMainThread()) ++workerCalls;
    };
    secondNetwork().AddFullScreenListener(engine::MaxFullScreenKind::Rewarded, seen);
    data().BannerDefaultShow = true;
    Start({{AD_TYPE::Reward, {{AD_NETWORK::Max, "reward-0"}}}, {AD_TYPE::Banner, {{AD_NETWORK::Max, "banner-0"}}}});
    for (AD_TYPE t : {AD_TYPE::Reward, AD_TYPE::Banner})
        for (AdUnitEvent e : engine::EnumValues<AdUnitEvent>())
            bridge().Callbacks.At(t).Add(e, [this](AD_NETWORK, const AdEventData&) { Note(); });
    auto* reward = Module<::AdUnitModule>(AD_TYPE::Reward);
    ASSERT_TRUE(StepUntil([&] { return reward->IsLoaded(0); }));
    std::vector<AdUnitState> states;
    ASSERT_TRUE(reward->Show(0, [&](int, AdUnitState s) {
        Note();
        states.push_back(s);
    }, "p"));
    StepSeconds(4.f);
    EXPECT_EQ(states, (std::vector<AdUnitState>{AdUnitState::Open, AdUnitState::Closed, AdUnitState::Watched}));
    EXPECT_TRUE(secondNetwork().View(engine::MaxViewKind::Banner, "banner-0").visible);
    EXPECT_GE(workerCalls.load(), 1);
    EXPECT_EQ(offMain_.load(), 0);
    EXPECT_FALSE(log().ContainsSubstring("ran off the main thread"));
    EXPECT_TRUE(log().Contains(" [Pelmar3rdLib] ==> Banner ad loaded banner-0 <=="));
    EXPECT_TRUE(log().Contains(" [Pelmar3rdLib] ==> Reward ad reward-0 rewarded!!! <=="));
}

}  // namespace
