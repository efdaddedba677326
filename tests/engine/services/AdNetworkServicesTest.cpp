#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/core/Log.h"
#include "engine/services/MediationSdkService.h"
#include "engine/services/MobileAdsService.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class AdNetworkServicesTest : public testing_support::EngineTest {
protected:
    MobileAdsService& ads() { return eng().Module<MobileAdsService>(); }
    MediationSdkService& mediation() { return eng().Module<MediationSdkService>(); }
};

struct DeliveryCase {
    const char* name;
    ServiceDelivery mode;
    int afterMs;
    bool inCall;     // answered inside the call
    // Frames stepped after the call returns: 0 means the answer was there already, whichever
    // thread gave it.
    int framesToAnswer;  // -1: never within the test's frames
    bool mainThread;
};

// Joins the service fixture to the parameter source, so a case is run with the same engine set-up
// as the plain tests.
class DeliveryModeTest : public AdNetworkServicesTest, public ::testing::WithParamInterface<DeliveryCase> {};

TEST_P(DeliveryModeTest, TheFirstNetworksStartUpAnswersAsTheModeSays) {
    const DeliveryCase& c = GetParam();
    ads().SetDelivery(c.mode, c.afterMs);
    ads().SetAdapters({{"A", {AdapterState::Ready, "fine"}}, {"B", {AdapterState::NotReady, "timeout"}}});
    // Moves past the first frame, so the request is made from a running frame count.
    Step();
    std::atomic<int> answers{0};
    std::atomic<bool> onMain{false};
    std::atomic<int64_t> frame{-1};
    InitializationStatus got;
    std::mutex m;
    const int64_t asked = eng().timeState().frameCount;
    ads().Initialize([&](InitializationStatus s) {
        onMain = eng().IsMainThread();
        // The frame is noted on the main thread alone; a worker's answer leaves it at -1, and the
        // check on it is skipped for that case.
        if (onMain) frame = eng().timeState().frameCount;
        std::lock_guard lock(m);
        got = s;
        // Counted last, after the status is stored, so whoever sees the count rise can expect the
        // status to be complete.
        ++answers;
    });
    EXPECT_EQ(answers.load(), c.inCall ? 1 : 0);
    int frames = 0;
    // The limit of 30 frames ends the wait for the mode that does not answer, and leaves ample
    // room for the seven frames of the slowest one that does.
    while (answers.load() == 0 && frames < 30) {
        Step();
        ++frames;
    }
    // The silent mode ends here, because the checks below need an answer.
    if (c.framesToAnswer < 0) {
        EXPECT_EQ(answers.load(), 0);
        return;
    }
    ASSERT_EQ(answers.load(), 1);
    EXPECT_EQ(frames, c.framesToAnswer);
    EXPECT_EQ(onMain.load(), c.mainThread);
    if (c.mainThread) {
        EXPECT_EQ(frame.load(), asked + c.framesToAnswer);
    }
    std::lock_guard lock(m);
    ASSERT_EQ(got.getAdapterStatusMap().size(), 2u);
    // The adapters come back in the order they were set, so they can be read by position.
    EXPECT_EQ(got.getAdapterStatusMap()[0].first, "A");
    EXPECT_EQ(got.getAdapterStatusMap()[1].second.InitializationState, AdapterState::NotReady);
}

// For the delayed case, six frames give 100 ms, short of 110, and seven give about 117. The worker
// case answers within the call yet off the main thread, so the caller waits for it. The last
// argument names the tests after their cases, which must therefore be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Modes, DeliveryModeTest,
                         ::testing::Values(DeliveryCase{"Inline", ServiceDelivery::Inline, 0, true, 0, true},
                                           DeliveryCase{"NextFrame", ServiceDelivery::MainNextFrame, 0, false, 1, true},
                                           // 110 ms of unscaled time at 1/60 s frames: the seventh frame.
                                           DeliveryCase{"AfterMs", ServiceDelivery::AfterMs, 110, false, 7, true},
                                           DeliveryCase{"Worker", ServiceDelivery::Worker, 0, true, 0, false},
                                           DeliveryCase{"Never", ServiceDelivery::Never, 0, false, -1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdNetworkServicesTest, WorkerAnswersInsideAFrameAreDoneByTheFramesEnd) {
    ads().SetDelivery(ServiceDelivery::Worker);
    std::atomic<int> answers{0};
    // Starts as true, so the final check fails unless the callback really ran on another thread.
    std::atomic<bool> onMain{true};
    // Asked from inside a frame (through a dispatched job), answered before that frame ends.
    eng().dispatcher().Post([&] {
        ads().Initialize([&](InitializationStatus) {
            onMain = eng().IsMainThread();
            ++answers;
        });
    });
    Step();
    EXPECT_EQ(answers.load(), 1);
    EXPECT_FALSE(onMain.load());
}

TEST_F(AdNetworkServicesTest, TheJournalRecordsCallArgumentsThreadFrameAndTime) {
    // Three frames at 1/60 s give the frame number 3 and the time of 0.05 s expected in the
    // journal.
    Step(3);
    ads().SetGdprConsent(MobileAdsService::kFirstAdapter, true, "v1.0.0");
    ads().SetCcpaStatus(MobileAdsService::kFirstAdapter, true);
    ads().SetConsentStatus(MobileAdsService::kSecondAdapter, true);
    auto calls = ads().Calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].api, "SetGdprConsent");
    // Arguments are recorded as one string joined by commas, with the adapter constant written out
    // as its name.
    EXPECT_EQ(calls[0].arguments, "MediationAdapterOne, true, v1.0.0");
    EXPECT_EQ(calls[0].thread, std::this_thread::get_id());
    EXPECT_TRUE(calls[0].mainThread);
    EXPECT_EQ(calls[0].frame, 3);
    EXPECT_NEAR(calls[0].unscaledTime, 3.0 / 60.0, 1e-6);
    ASSERT_EQ(ads().ConsentSettings().size(), 3u);
    EXPECT_EQ(ads().ConsentSettings()[2].adapter, "MediationAdapterTwo");
    EXPECT_EQ(ads().ConsentSettings()[2].setting, "ConsentStatus");

    std::thread other([&] { mediation().SetVerboseLogging(true); });
    // Joined before the journal is read, so the call is certain to be in it.
    other.join();
    ServiceCall off = mediation().LastCall("SetVerboseLogging");
    EXPECT_FALSE(off.mainThread);
    // A call from another thread belongs to no frame, which is recorded as -1.
    EXPECT_EQ(off.frame, -1);
}

TEST_F(AdNetworkServicesTest, AnInjectedThrowFailsTheChosenCallOnly) {
    // Arms a single failure: the next call throws, and the one after it works without any reset.
    ads().ThrowOn("Initialize");
    int answers = 0;
    EXPECT_THROW(ads().Initialize([&](InitializationStatus) { ++answers; }), std::runtime_error);
    Step();
    EXPECT_EQ(answers, 0);
    ads().Initialize([&](InitializationStatus) { ++answers; });
    Step();
    EXPECT_EQ(answers, 1);
    // The call that threw is counted as well, as it was recorded before failing.
    EXPECT_EQ(ads().CallCount("Initialize"), 2);
}

TEST_F(AdNetworkServicesTest, TheAdInspectorReportsItsClosingError) {
    std::optional<AdInspectorError> seen;
    int closes = 0;
    ads().OpenAdInspector([&](std::optional<AdInspectorError> e) {
        seen = e;
        ++closes;
    });
    EXPECT_TRUE(ads().adInspectorOpen());
    // Closing takes effect at once for the open flag, but the callback is not checked until a
    // frame has passed.
    ads().CloseAdInspector(AdInspectorError{"no network"});
    EXPECT_FALSE(ads().adInspectorOpen());
    Step();
    ASSERT_EQ(closes, 1);
    ASSERT_TRUE(seen.has_value());
    EXPECT_EQ(seen->Message, "no network");
    ads().CloseAdInspector();  // not open: nothing
    Step();
    EXPECT_EQ(closes, 1);
}

TEST_F(AdNetworkServicesTest, TheSecondNetworkRecordsItsSettersAndNeverShowsTheKey) {
    mediation().SetVerboseLogging(true);
    mediation().SetHasUserConsent(true);
    mediation().SetDoNotSell(true);
    mediation().SetSdkKey("secret-key-123");
    EXPECT_TRUE(mediation().verboseLogging());
    EXPECT_TRUE(mediation().hasUserConsent());
    EXPECT_TRUE(mediation().doNotSell());
    EXPECT_EQ(mediation().sdkKey(), "secret-key-123");
    // The key can be read back through its getter, but the journal must hold a placeholder in its
    // place and the log must not contain it.
    for (auto& c : mediation().Calls()) EXPECT_EQ(c.arguments.find("secret"), std::string::npos) << c.api;
    EXPECT_EQ(mediation().LastCall("SetSdkKey").arguments, "(set)");
    EXPECT_FALSE(log().ContainsSubstring("secret-key-123"));
}

TEST_F(AdNetworkServicesTest, TheSecondNetworksInitialisedEventAndFlag) {
    int events = 0;
    mediation().AddSdkInitializedListener([&] {
        // Checked inside the listener: the flag must already be true when the event is raised, so
        // listeners can rely on it.
        EXPECT_TRUE(mediation().IsInitialized());
        ++events;
    });
    mediation().InitializeSdk();
    // The request alone changes nothing; flag and event both arrive with the next frame.
    EXPECT_FALSE(mediation().IsInitialized());
    Step();
    EXPECT_EQ(events, 1);
    EXPECT_TRUE(mediation().IsInitialized());
    // The flag can be set apart from the event.
    mediation().SetInitialized(false);
    EXPECT_FALSE(mediation().IsInitialized());
    EXPECT_EQ(events, 1);

    mediation().ShowMediationDebugger();
    EXPECT_EQ(mediation().debuggerShown(), 1);
    eng().SetScreen(1080, 1920, 480.f);
    // The density is the third screen value passed through unchanged, not a ratio.
    EXPECT_FLOAT_EQ(mediation().GetScreenDensity(), 480.f);
}

}  // namespace
