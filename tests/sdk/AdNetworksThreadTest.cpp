/*
 * Checks that work completed or raised on another thread reaches the module classes and the event
 * handlers on the main thread. A probe module, registered under the class name of a type and
 * network, counts entry-point calls made off that thread in a shared counter, which the first two
 * tests expect to stay at zero. Those tests choose worker delivery before building the bridge,
 * then step the engine until the module exists. The last test raises an event from its own thread
 * and compares the handler count before and after stepping frames.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/core/Engine.h"
#include "sdk/networks/Init_.h"
#include "tests/sdk/AdBridgeFixture.h"

using namespace QUAV;

namespace {

// Atomic because a failing case would increment it from a worker while the test thread reads it.
std::atomic<int> g_offMainCalls{0};

void NoteThread() {
    if (!engine::Engine::Current().IsMainThread()) ++g_offMainCalls;
}

// A module class registered by the test: every entry point notes whether it runs on the main thread.
template <int N>
class ThreadProbeModule : public ::AdUnitModule {
public:
    std::vector<std::string> ids;
    ::AdUnitModule* Init(Init_* sdk, AD_TYPE t, const std::vector<std::string>& unitIDs) override {
        NoteThread();
        ::AdUnitModule::Init(sdk, t, unitIDs);
        ids = unitIDs;
        // Raised inside Init, so each Init yields one OnLoaded. With no units the data still holds
        // one empty string, so reading element 0 stays valid.
        sdk->EventCallback(t, AdUnitEvent::OnLoaded, {unitIDs.empty() ? std::string() : unitIDs[0]});
        return this;
    }
    void Load(int) override { NoteThread(); }
    bool IsLoaded(int) override {
        NoteThread();
        return true;
    }
    bool Show(int ID, AdShowCallback cb, const std::string& placement) override {
        NoteThread();
        // When the base refuses, the callback gets no Open from here.
        if (!::AdUnitModule::Show(ID, cb, placement)) return false;
        if (cb) cb(ID, AdUnitState::Open);
        return true;
    }
    void Hide(int) override { NoteThread(); }
};

class AdNetworksThreadTest : public testing_support::AdBridgeTest {
protected:
    void SetUp() override {
        AdBridgeTest::SetUp();
        // The counter is global, so a count left by one test would otherwise carry into the next.
        g_offMainCalls = 0;
    }
    // Registers the probe under the name when no real class has it.
    template <int N>
    bool Probe(AD_TYPE t, AD_NETWORK n) {
        // A real class keeps its registration; the false result tells the test that the probe's
        // exact counts do not apply.
        if (Init_::HasModuleClass(t, n)) return false;
        RegisterForTest<ThreadProbeModule<N>, ::AdUnitModule>(Init_::ModuleClassName(t, n));
        return true;
    }
};

TEST_F(AdNetworksThreadTest, AWorkerCompletionRunsTheHandlerAndTheFactoryOnTheMainThread) {
    const bool probed = Probe<1>(AD_TYPE::Native, AD_NETWORK::Admob);
    Units({{AD_TYPE::Native, {{AD_NETWORK::Admob, "n0"}}}});
    firstNetwork().SetDelivery(engine::ServiceDelivery::Worker);
    secondNetwork().SetDelivery(engine::ServiceDelivery::Worker);
    MakeBridge();
    std::atomic<int> handlerCalls{0};
    bridge().Callbacks.At(AD_TYPE::Native).Add(AdUnitEvent::OnLoaded, [&](AD_NETWORK net, const AdEventData&) {
        EXPECT_TRUE(eng().IsMainThread());
        EXPECT_EQ(net, AD_NETWORK::Admob);
        ++handlerCalls;
    });
    Init_* admob = bridge().InitModules.At(AD_NETWORK::Admob).Get();
    // The result is dropped on purpose: the two asserts below show which half of the condition was
    // not met.
    StepUntil([&] { return admob->isInitDone() && admob->AdUnitModule().Find(AD_TYPE::Native); }, 10);
    ASSERT_TRUE(admob->isInitDone());
    ASSERT_NE(admob->AdUnitModule().Find(AD_TYPE::Native), nullptr);
    // The completion handler ran on the main thread: its consent calls say so.
    for (const char* api : {"SetGdprConsent", "SetCcpaStatus", "SetConsentStatus"}) {
        engine::ServiceCall call = firstNetwork().LastCall(api);
        EXPECT_EQ(call.api, api);
        EXPECT_TRUE(call.mainThread) << api;
    }
    EXPECT_TRUE(bridge().InitModules.At(AD_NETWORK::Max)->isInitDone());
    Step(3);
    // Exactly one OnLoaded is certain only with the probe, which raises it once from Init.
    if (probed) {
        EXPECT_EQ(handlerCalls.load(), 1);
        bridge().ShowAd(AD_TYPE::Native, 0, [&](int, AdUnitState) { EXPECT_TRUE(eng().IsMainThread()); });
        Step(2);
    }
    EXPECT_EQ(g_offMainCalls.load(), 0);
}

TEST_F(AdNetworksThreadTest, WorkerDeliveryOfTheSecondNetworkCreatesItsModulesOnTheMainThread) {
    const bool probed = Probe<2>(AD_TYPE::Collapse, AD_NETWORK::Max);
    ASSERT_TRUE(probed);
    Units({{AD_TYPE::Collapse, {{AD_NETWORK::Max, "c0"}}}});
    secondNetwork().SetDelivery(engine::ServiceDelivery::Worker);
    MakeBridge();
    Init_* max = bridge().InitModules.At(AD_NETWORK::Max).Get();
    ASSERT_TRUE(StepUntil([&] { return max->AdUnitModule().Find(AD_TYPE::Collapse) != nullptr; }, 10));
    std::atomic<int> states{0};
    bridge().ShowAd(AD_TYPE::Collapse, 0, [&](int, AdUnitState) {
        EXPECT_TRUE(eng().IsMainThread());
        ++states;
    });
    // No frame is stepped after ShowAd, so both states must arrive before it returns.
    EXPECT_EQ(states.load(), 2);  // PreOpen, Open
    EXPECT_EQ(g_offMainCalls.load(), 0);
}

TEST_F(AdNetworksThreadTest, AnEventRaisedOnAnotherThreadReachesItsHandlerOnTheMainThread) {
    MakeBridge();
    std::atomic<int> calls{0};
    // An event tracking leaves alone, so the hand-made data reaches this handler as it is.
    bridge().Callbacks.At(AD_TYPE::Inter).Add(AdUnitEvent::OnClosed, [&](AD_NETWORK, const AdEventData& d) {
        EXPECT_TRUE(eng().IsMainThread());
        EXPECT_EQ(std::any_cast<std::string>(d.at(0)), "i0");
        ++calls;
    });
    Init_* admob = bridge().InitModules.At(AD_NETWORK::Admob).Get();
    std::thread sdkThread([admob] { admob->EventCallback(AD_TYPE::Inter, AdUnitEvent::OnClosed, {std::string("i0")}); });
    sdkThread.join();
    // The thread has been joined, so zero here means EventCallback deferred the handler instead of
    // running it on the calling thread; the steps below then deliver it.
    EXPECT_EQ(calls.load(), 0);
    Step(2);
    EXPECT_EQ(calls.load(), 1);
}

}  // namespace
