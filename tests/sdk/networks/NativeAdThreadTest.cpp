/*
 * Runs the native ad module of the first network from load to click while the network answers on
 * its worker thread, and checks which thread each reaction runs on. Two scripts force a failed
 * load and a refused asset before an ad that can be shown, which is then put on a canvas and
 * clicked. Bridge events and the show callback count any run off the main thread, and the
 * network's journal of calls does the same for loads and asset registrations.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "engine/services/MobileAdsNative.h"
#include "engine/ui/Canvas.h"
#include "sdk/networks/AdmobNativeModule.h"
#include "tests/sdk/AdBridgeFixture.h"

using namespace QUAV;

namespace {

// The network answers from the worker: a failed load, a refused fill, a loaded ad, the
// impression and a click. Whatever the module does in its handlers must happen on the main
// thread: the events it raises, the show callback, and its calls to the network.
class NativeAdThreadTest : public testing_support::AdBridgeTest {};

TEST_F(NativeAdThreadTest, WorkerDeliveredAnswersReachEveryHandlerOnTheMainThread) {
    firstNetwork().SetDelivery(engine::ServiceDelivery::Worker);
    std::string fault;
    // Paired with the script below: load 1 finds no fill, load 2 brings an ad whose price is
    // refused, load 3 brings one accepted whole. Hence the three LoadNativeAd calls awaited later.
    ASSERT_TRUE(firstNetwork().unitScript().Read(nlohmann::json::parse(R"({"native-0": {"loads": ["no_fill", "ok"]}})"),
                                                 "admob.units", engine::MobileAdsService::UnitRules(), fault))
        << fault;
    ASSERT_TRUE(firstNetwork().native().ReadScript(
        nlohmann::json::parse(R"({"native-0": [{"refuse": ["price"]}, {}]})"), fault))
        << fault;
    Units({{AD_TYPE::Native, {{AD_NETWORK::Admob, "native-0"}}}});
    MakeBridge();
    // Atomic because a handler on the wrong thread would raise it while the test runs on the main
    // one.
    std::atomic<int> offMain{0};
    std::vector<AdUnitEvent> seen;
    // Added before any frame is stepped, so that the events of the first, failing load are counted
    // too.
    for (AdUnitEvent e : engine::EnumValues<AdUnitEvent>())
        bridge().Callbacks.At(AD_TYPE::Native).Add(e, [&, e](AD_NETWORK, const AdEventData&) {
            if (!eng().IsMainThread()) ++offMain;
            seen.push_back(e);
        });
    // Looks the module up afresh at each call and gives null until the bridge has made it, which
    // lets StepUntil poll it.
    auto module = [&]() -> AdUnitModuleNative_Admob* {
        Init_* admob = bridge().GetModule(AD_NETWORK::Admob);
        const auto* m = admob ? admob->AdUnitModule().Find(AD_TYPE::Native) : nullptr;
        return m ? dynamic_cast<AdUnitModuleNative_Admob*>(m->Get()) : nullptr;
    };
    ASSERT_TRUE(StepUntil([&] { return module() != nullptr; }));
    ASSERT_TRUE(StepUntil([&] { return module()->IsLoaded(0) && firstNetwork().CallCount("LoadNativeAd") == 3; }, 600));
    ASSERT_TRUE(StepUntil([&] { return log().Contains("[Pelmar3rdLib]===> Native native-0 create object success!."); }));
    std::atomic<int> workerAnswers{0};
    auto loaders = firstNetwork().native().Loaders("native-0");
    ASSERT_EQ(loaders.size(), 3u);
    // A listener straight on the loader of the third load. It proves that the click really came
    // from the worker; without it, a count of zero off the main thread could also mean that
    // nothing left the main thread.
    loaders.back()->OnNativeAdClicked.Add([&](engine::NativeAdLoader::Sender) {
        if (!eng().IsMainThread()) ++workerAnswers;
    });

    std::vector<AdUnitState> states;
    bridge().ShowAd(AD_TYPE::Native, 0, [&](int, AdUnitState s) {
        if (!eng().IsMainThread()) ++offMain;
        states.push_back(s);
    });
    auto* canvasObject = engine::GameObject::Create("HostCanvas");
    auto* rt = canvasObject->AddComponent<engine::RectTransform>();
    canvasObject->AddComponent<engine::Canvas>()->renderMode = engine::Canvas::RenderMode::ScreenSpaceCamera;
    rt->SetSizeDelta({1920, 1080});
    // Centred at half of 1920 x 1080, the canvas has its lower left corner at the origin.
    rt->SetPosition({960, 540, 0});
    auto* host = engine::GameObject::Create("Host");
    auto* hostRect = host->AddComponent<engine::RectTransform>();
    hostRect->SetParent(rt, false);
    hostRect->SetSizeDelta({800, 400});
    auto* view = module()->NativeObjects().At(0).Get();
    view->Show(host, 0, 0, 0, 1, 1);
    Step(3);
    driver().Click(view->callToAction->gameObject());
    ASSERT_TRUE(StepUntil([&] { return states.size() >= 3; }));
    ASSERT_TRUE(StepUntil([&] { return log().Contains("[Pelmar3rdLib]===> Handle ad native impression! "); }));

    EXPECT_EQ(workerAnswers.load(), 1) << "the click came from the worker";
    EXPECT_EQ(offMain.load(), 0);
    EXPECT_EQ(states, (std::vector<AdUnitState>{AdUnitState::PreOpen, AdUnitState::Open, AdUnitState::Click}));
    for (AdUnitEvent e : {AdUnitEvent::OnLoadFailed, AdUnitEvent::OnClick})
        EXPECT_EQ(std::count(seen.begin(), seen.end(), e), 1) << engine::EnumName(e);
    // The ad with the refused price counts as loaded too, so there are two.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), AdUnitEvent::OnLoaded), 2);
    int calls = 0;
    for (const auto& c : firstNetwork().Calls()) {
        if (c.api != "LoadNativeAd" && c.api != "RegisterNativeAsset") continue;
        ++calls;
        EXPECT_TRUE(c.mainThread) << c.api << " " << c.arguments;
    }
    // Three loads, and 8 and 9 asset registrations for the two ads that were filled: 20 calls. The
    // fixed sum also keeps the thread check above from passing on an empty journal.
    EXPECT_EQ(calls, 3 + 8 + 9);
}

}  // namespace
