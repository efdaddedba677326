/*
 * Follows one rewarded ad from load to reload while the network answers from the worker. The
 * script plays click, paid, reward and close; handlers on the bridge and the show callback count
 * the calls that arrive off the main thread and keep their order. The journal entry for the reward
 * confirms that the network's side did run on the worker.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "sdk/networks/AdmobFullScreenModules.h"
#include "tests/sdk/AdBridgeFixture.h"

using namespace QUAV;

namespace {

// The network answers from the worker; every handler the modules call must still run on the
// main thread.
class FirstNetworkFullScreenThreadTest : public testing_support::AdBridgeTest {};

TEST_F(FirstNetworkFullScreenThreadTest, AWorkerDeliveredShowReachesEveryHandlerOnTheMainThread) {
    firstNetwork().SetDelivery(engine::ServiceDelivery::Worker);
    std::string fault;
    ASSERT_TRUE(firstNetwork().unitScript().Read(
        nlohmann::json::parse(R"({"reward-0": {"shows": [[{"at": 0.2, "do": "click"},
                                                          {"at": 0.4, "do": "paid", "value": 500},
                                                          {"at": 0.6, "do": "reward"},
                                                          {"at": 1.0, "do": "close"}]]}})"),
        "admob.units", engine::MobileAdsService::UnitRules(), fault))
        << fault;
    Units({{AD_TYPE::Reward, {{AD_NETWORK::Admob, "reward-0"}}}});
    MakeBridge();
    std::atomic<int> offMain{0};
    std::vector<AdUnitEvent> seen;
    // Subscribes to the whole enum, so an event the script does not expect is also checked for its
    // thread.
    for (AdUnitEvent e : engine::EnumValues<AdUnitEvent>())
        bridge().Callbacks.At(AD_TYPE::Reward).Add(e, [&, e](AD_NETWORK, const AdEventData&) {
            if (!eng().IsMainThread()) ++offMain;
            seen.push_back(e);
        });
    // Used twice, before the show and after the close. A module or unit that does not exist yet
    // counts as not loaded, so the wait goes on.
    auto loaded = [&] {
        const auto* m = bridge().GetModule(AD_NETWORK::Admob)->AdUnitModule().Find(AD_TYPE::Reward);
        return m && m->Get() && m->Get()->IsLoaded(0);
    };
    ASSERT_TRUE(StepUntil(loaded));
    EXPECT_GE(firstNetwork().CallCount("LoadAd"), 1);

    std::vector<AdUnitState> states;
    bridge().ShowAd(AD_TYPE::Reward, 0, [&](int, AdUnitState s) {
        if (!eng().IsMainThread()) ++offMain;
        states.push_back(s);
    });
    // The close comes at 1.0 s, which leaves a second for queued handlers to run.
    StepSeconds(2.f);
    EXPECT_EQ(offMain.load(), 0);
    // The paid value at 0.4 s has no state of its own, so Watched directly follows Click.
    EXPECT_EQ(states, (std::vector<AdUnitState>{AdUnitState::PreOpen, AdUnitState::Open, AdUnitState::Click,
                                                AdUnitState::Watched, AdUnitState::Closed}));
    for (AdUnitEvent e : {AdUnitEvent::OnShowed, AdUnitEvent::OnClick, AdUnitEvent::OnPaid, AdUnitEvent::OnRewarded,
                          AdUnitEvent::OnClosed})
        EXPECT_EQ(std::count(seen.begin(), seen.end(), e), 1) << engine::EnumName(e);
    EXPECT_EQ(firstNetwork().LastCall("Reward").mainThread, false) << "the reward came from the worker";
    EXPECT_TRUE(StepUntil(loaded)) << "reloaded after the close";
}

}  // namespace
