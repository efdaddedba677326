/*
 * Checks the banner path when the network answers off the main thread. A scripted impression,
 * click and paid value go through the bridge while event handlers, the show callback and the
 * service journals note which thread they ran on. A second counter sits on the banner view itself
 * and proves that the click did start on the worker, so a zero count in the handlers means a real
 * hand-over between threads.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "engine/services/AnalyticsService.h"
#include "sdk/networks/AdmobViewModules.h"
#include "tests/sdk/AdBridgeFixture.h"

using namespace QUAV;

namespace {

// The network's banner view answers from the worker; every handler of the banner module must
// still run on the main thread.
class FirstNetworkBannerThreadTest : public testing_support::AdBridgeTest {};

TEST_F(FirstNetworkBannerThreadTest, AWorkerDeliveredLoadClickAndPaidValueReachEveryHandlerOnTheMainThread) {
    // Chosen before the bridge is made, so the first load is answered from the worker too.
    firstNetwork().SetDelivery(engine::ServiceDelivery::Worker);
    std::string fault;
    ASSERT_TRUE(firstNetwork().unitScript().Read(
        nlohmann::json::parse(R"({"banner-0": {"shows": [[{"at": 0, "do": "impression"},
                                                          {"at": 1.0, "do": "click"},
                                                          {"at": 1.2, "do": "paid", "value": 2500}]]}})"),
        "admob.units", engine::MobileAdsService::UnitRules(), fault))
        << fault;
    Units({{AD_TYPE::Banner, {{AD_NETWORK::Admob, "banner-0"}}}});
    MakeBridge();
    // Atomic because a handler that failed to move to the main thread would increment it from the
    // worker.
    std::atomic<int> offMain{0};
    std::vector<AdUnitEvent> seen;
    for (AdUnitEvent e : engine::EnumValues<AdUnitEvent>())
        bridge().Callbacks.At(AD_TYPE::Banner).Add(e, [&, e](AD_NETWORK, const AdEventData&) {
            if (!eng().IsMainThread()) ++offMain;
            seen.push_back(e);
        });
    std::vector<AdUnitState> states;
    bridge().ShowAd(AD_TYPE::Banner, 0, [&](int, AdUnitState s) {
        if (!eng().IsMainThread()) ++offMain;
        states.push_back(s);
    });
    // The view has to exist before a handler can be attached to it, and the wait ends well before
    // the scripted click at 1.0 s.
    ASSERT_TRUE(StepUntil([&] { return !firstNetwork().BannerViews("banner-0").empty(); }));
    // Where the network itself raises the click: the worker.
    std::atomic<int> raisedOffMain{0};
    firstNetwork().BannerViews("banner-0")[0]->OnAdClicked.Add([&] {
        if (!eng().IsMainThread()) ++raisedOffMain;
    });
    // Two seconds run past the last scripted step, the paid value at 1.2 s.
    StepSeconds(2.f);

    EXPECT_EQ(raisedOffMain.load(), 1);
    EXPECT_EQ(offMain.load(), 0);
    // The impression and the paid value add no state; the click is the one scripted step the show
    // callback hears.
    EXPECT_EQ(states, (std::vector<AdUnitState>{AdUnitState::PreOpen, AdUnitState::Click}));
    for (AdUnitEvent e : {AdUnitEvent::OnLoaded, AdUnitEvent::OnClick, AdUnitEvent::OnPaid})
        EXPECT_EQ(std::count(seen.begin(), seen.end(), e), 1) << engine::EnumName(e);
    // The loaded handler's show and hide calls and the paid handler's revenue check.
    int viewCalls = 0;
    for (const auto& c : firstNetwork().Calls())
        if (c.api == "ShowBannerView" || c.api == "HideBannerView") {
            ++viewCalls;
            EXPECT_TRUE(c.mainThread) << c.api;
        }
    EXPECT_GE(viewCalls, 2);
    EXPECT_TRUE(firstNetwork().BannerViews("banner-0")[0]->visible());
    int checks = 0;
    for (const auto& e : eng().Module<engine::AnalyticsService>().Journal())
        if (e.name == "CHECK_REV") {
            ++checks;
            EXPECT_TRUE(e.mainThread);
        }
    EXPECT_EQ(checks, 1);
    EXPECT_TRUE(log().Contains("Banner view recorded an impression."));
}

}  // namespace
