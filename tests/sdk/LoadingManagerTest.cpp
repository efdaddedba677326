/*
 * Tests a loading bar that fills over a set time, ends early once all its conditions are met, and
 * then hides its popup and reports which conditions held. SetMaxTimeLoading() gives the time and
 * Init() starts a run with a number of conditions and a callback. A condition is then marked
 * directly or through a predicate that is polled. All times are game time that moves with Step(),
 * so the expected moments are sums of the polling, delay and fill times, with a tolerance for
 * frame boundaries.
 */
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "sdk/loading/LoadingManager.h"
#include "support/EngineFixture.h"

using namespace engine;
using QUAV::LoadingManager;

namespace {

class LoadingManagerTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        popup = GameObject::Create("LoadingPopup");
        // Hidden at first, so a visible popup after Init() shows that Init() opened it.
        popup->SetActive(false);
        auto* bar = GameObject::Create("Bar");
        slider = bar->AddComponent<Slider>();
        percent = GameObject::Create("Percent")->AddComponent<Text>();
        version = GameObject::Create("Version")->AddComponent<Text>();
        auto* go = GameObject::Create("LoadingManager");
        go->SetActive(false);  // fields are set before it wakes, as content would
        lm = go->AddComponent<LoadingManager>();
        lm->_loadingPopUp = popup;
        lm->_loading = slider;
        lm->_loadingText = percent;
        lm->_versionText = version;
        go->SetActive(true);
        Step();
    }
    // Steps until the bar is done; the seconds of game time that took.
    double StepUntilDone(double limit = 400) {
        // The limit also ends the loop, so a caller that needs the bar finished checks IsDone() or
        // the time returned.
        const double start = Time::timeAsDouble();
        while (!lm->IsDone() && Time::timeAsDouble() - start < limit) Step();
        return Time::timeAsDouble() - start;
    }
    struct Done {
        int calls = 0;
        std::vector<bool> flags;
        // Stays negative until the callback has run.
        double at = -1;
    };
    // The callback keeps a reference to d, so d must live until the loading has ended.
    LoadingManager::DoneCallback Recorder(Done& d) {
        return [&d](const std::vector<bool>& f) {
            ++d.calls;
            d.flags = f;
            d.at = Time::timeAsDouble();
        };
    }

    GameObject* popup = nullptr;
    Slider* slider = nullptr;
    Text* percent = nullptr;
    Text* version = nullptr;
    LoadingManager* lm = nullptr;
};

TEST_F(LoadingManagerTest, TwoConditionsThatHoldAtOnceStopTheBarAtAboutTwoSeconds) {
    EXPECT_EQ(version->text(), std::string("Version <color=red>") + Application::version() + "</color>");
    Done done;
    const double t0 = Time::timeAsDouble();
    lm->SetMaxTimeLoading(7.f)->Init(2, Recorder(done))->DoneConditionSelf(0, [] { return true; })->DoneConditionSelf(1, [] {
        return true;
    });
    EXPECT_TRUE(popup->activeSelf());
    double stoppedAt = -1;
    float valueAtStop = -1;
    while (!lm->IsDone() && Time::timeAsDouble() - t0 < 10) {
        Step();
        // Once all conditions are met the bar's time is replaced by kStopTime. The first frame
        // that sees this gives the moment of the stop and the bar's value before the quick fill.
        if (stoppedAt < 0 && lm->maxTimeLoading() == LoadingManager::kStopTime) {
            stoppedAt = Time::timeAsDouble() - t0;
            valueAtStop = slider->value();
        }
    }
    // A predicate is first polled after 0.5 s, and its condition is marked 1.5 s after it holds,
    // which makes 2.0 s. The bar then stands at 2/7, about 28.6, and the 0.2 s fill ends the run
    // at 2.2 s.
    EXPECT_NEAR(stoppedAt, 2.0, 0.05);
    EXPECT_NEAR(valueAtStop, 2.0 / 7.0 * 100.0, 1.0);
    ASSERT_TRUE(lm->IsDone());
    EXPECT_NEAR(done.at - t0, 2.2, 0.05);
    EXPECT_EQ(done.calls, 1);
    EXPECT_EQ(done.flags, (std::vector<bool>{true, true}));
    EXPECT_FALSE(popup->activeSelf());
    EXPECT_FLOAT_EQ(slider->value(), 100.f);
    EXPECT_TRUE(log().Contains("[Pelmar3rdLib]==> All condition is done! stop loading! <=="));
    EXPECT_EQ(log().Count("[Pelmar3rdLib]==>Loading Done!<=="), 1);
    StepSeconds(1.f);
    EXPECT_EQ(done.calls, 1) << "once per Init";
    EXPECT_EQ(percent->text(), "100%");
}

TEST_F(LoadingManagerTest, UnmetConditionsRunTheFullTimeAndReportWhichWereMet) {
    Done done;
    // Condition 1 is left unmet on purpose: two of three do not shorten the run, and the callback
    // must show the gap at its own index.
    lm->SetMaxTimeLoading(30.f)->Init(3, Recorder(done))->DoneCondition(0)->DoneCondition(2);
    StepSeconds(15.f);
    EXPECT_EQ(percent->text(), "50%");
    const double took = StepUntilDone() + 15.0;
    EXPECT_NEAR(took, 30.0, 0.05);
    EXPECT_EQ(done.flags, (std::vector<bool>{true, false, true}));
}

TEST_F(LoadingManagerTest, ConditionsThatCannotBeSet) {
    struct Case {
        int id;
        float barAt;  // where the bar stands when the condition comes
        const char* line;
        LogLevel level;
    };
    // Init(2) allows the ids 0 and 1, so 2 is the first one past the end. The last case uses a
    // valid id but comes when the bar is almost full, which is a warning and not an error.
    const Case cases[] = {
        {2, 0.f, "[Pelmar3rdLib]==> ID condition not exist, check number of conditon on inspector! <==", LogLevel::Error},
        {-1, 0.f, "[Pelmar3rdLib]==> ID condition not exist, check number of conditon on inspector! <==", LogLevel::Error},
        {0, 99.5f, "[Pelmar3rdLib]==> Loading already stop, maybe check your game flow! <==", LogLevel::Warning},
    };
    for (const Case& c : cases) {
        log().Clear();
        // A new Init() clears the flags and messages were cleared above, so each case is judged
        // alone.
        lm->SetMaxTimeLoading(100.f)->Init(2, nullptr);
        slider->SetValue(c.barAt);
        lm->DoneCondition(c.id);
        EXPECT_TRUE(log().Contains(c.line)) << c.id;
        EXPECT_EQ(log().CountAtLevel(c.level), 1) << c.id;
        EXPECT_EQ(lm->conditionDone(), (std::vector<bool>{false, false})) << c.id;
    }
}

TEST_F(LoadingManagerTest, AConditionMarkedBeforeInitWaitsForTheLoadingToStart) {
    lm->DoneCondition(0);
    StepSeconds(2.f);
    lm->SetMaxTimeLoading(50.f)->Init(2, nullptr);
    EXPECT_EQ(lm->conditionDone(), (std::vector<bool>{false, false}));
    // The early mark is not applied inside Init() but shortly after the run has started, so the
    // flag is false first and true within 0.6 s.
    StepSeconds(0.6f);
    EXPECT_EQ(lm->conditionDone(), (std::vector<bool>{true, false}));
}

TEST_F(LoadingManagerTest, APredicateThatNeverHoldsCountsAsMetAfterAbout242Seconds) {
    const double t0 = Time::timeAsDouble();
    int polls = 0;
    lm->SetMaxTimeLoading(1000.f)->Init(1, nullptr)->DoneConditionSelf(0, [&] {
        ++polls;
        return false;
    });
    // The 480 polls are followed by one more wait, which gives 240.5 s, and the 1.5 s delay brings
    // the mark to about 242 s. The flag is therefore false at 241 s and true at 242.5 s.
    StepSeconds(241.f);
    EXPECT_FALSE(lm->conditionDone()[0]);
    StepSeconds(1.5f);
    EXPECT_TRUE(lm->conditionDone()[0]);
    EXPECT_EQ(polls, 480) << "one poll per 500 ms up to 240000 ms";
    StepUntilDone();
    // 481 waits of 500 ms, 1.5 s more and the 0.2 s fill; each wait ends on a frame boundary.
    EXPECT_NEAR(Time::timeAsDouble() - t0, 242.2, 0.5);
}

TEST_F(LoadingManagerTest, AThrowingPredicateIsLoggedAndCountsAsMet) {
    lm->SetMaxTimeLoading(100.f)->Init(1, nullptr)->DoneConditionSelf(0, []() -> bool { throw std::runtime_error("no ads"); });
    StepSeconds(0.6f);
    EXPECT_TRUE(log().Contains("[Pelmar3rdLib]==> Error on invoke predicate waitSelfDoneCondition, error: no ads! <=="));
    // The exception ends the polling at about 0.5 s, but the usual 1.5 s delay still applies, so
    // the flag turns true at about 2 s.
    EXPECT_FALSE(lm->conditionDone()[0]);
    StepSeconds(1.5f);
    EXPECT_TRUE(lm->conditionDone()[0]);
}

TEST_F(LoadingManagerTest, StoppingTwiceDoesNothingTheSecondTimeAndInitThenWarnsOfTheShortTime) {
    lm->SetMaxTimeLoading(10.f)->Init(1, nullptr);
    StepSeconds(1.f);
    lm->StopLoading();
    lm->StopLoading();
    EXPECT_EQ(log().Count("[Pelmar3rdLib]==> <color=red>Force stop loading!</color> <=="), 1);
    EXPECT_NEAR(StepUntilDone(), 0.2, 0.05);
    log().Clear();
    // The stop left its short time in place, and no new SetMaxTimeLoading() came before this
    // Init(), hence the warning. The loading starts all the same.
    lm->Init(nullptr);
    EXPECT_TRUE(log().Contains(
        "[Pelmar3rdLib]==><color=yellow>Your time loading is to fast! You should call SetMaxTimeLoading first!</color><=="));
    EXPECT_TRUE(log().Contains("[Pelmar3rdLib]==>Loading Start!<=="));
}

TEST_F(LoadingManagerTest, DoneCallbacksAddedBeforeInitAreKeptAndAfterTheEndAreCalledAtOnce) {
    Done early, late, replaced;
    lm->AddOnDoneLoadingAsync(Recorder(early));  // before any loading: waits for the start
    StepSeconds(1.f);
    // No frame runs between the two Init() calls, so the early callback is still waiting and joins
    // the second run, while the one given here is dropped.
    lm->SetMaxTimeLoading(100.f)->Init(1, Recorder(replaced));
    lm->SetMaxTimeLoading(1.f)->Init(1, nullptr);  // a new Init replaces the callbacks it was given
    StepUntilDone();
    EXPECT_EQ(early.calls, 1) << "appended after the start, so Init did not drop it";
    EXPECT_EQ(replaced.calls, 0);

    lm->DoneCondition(0);  // too late: the bar is full
    lm->AddOnDoneLoadingAsync(Recorder(late));
    EXPECT_EQ(late.calls, 1) << "at 99 or more it is called at once";
    // The late mark was refused, so the flag is still false when the callback runs.
    EXPECT_EQ(late.flags, (std::vector<bool>{false}));
}

TEST_F(LoadingManagerTest, AThrowingDoneCallbackIsLoggedAndTheLoadingStillEnds) {
    // The exception must not keep the popup open or the run unfinished.
    lm->SetMaxTimeLoading(0.5f)->Init(1, [](const std::vector<bool>&) { throw std::runtime_error("bad"); });
    StepUntilDone();
    EXPECT_TRUE(lm->IsDone());
    EXPECT_FALSE(popup->activeSelf());
    EXPECT_TRUE(log().Contains("[Pelmar3rdLib]==> callback ondone loading error: bad <=="));
}

TEST_F(LoadingManagerTest, ALoadingTimeOfZeroOrLessFillsTheBarAtOnce) {
    // Zero and negative times give no usable share of the bar, so one frame has to fill it and
    // call back once.
    for (float t : {0.f, -3.f}) {
        Done done;
        lm->SetMaxTimeLoading(t)->Init(1, Recorder(done));
        Step();
        EXPECT_TRUE(lm->IsDone()) << t;
        EXPECT_EQ(done.calls, 1) << t;
        EXPECT_FLOAT_EQ(slider->value(), 100.f);
    }
}

TEST(LoadingManagerNoSlider, ABarWithoutASliderStillFillsAndCallsBack) {
    Engine e;
    LogCapture cap;
    Log::SetPrintLevel(LogLevel::Off);
    // None of the display fields is set, so the progress has to be read from loadingValue() and
    // the run must get by without popup, slider and texts.
    auto* lm = GameObject::Create("LoadingManager")->AddComponent<LoadingManager>();
    int calls = 0;
    lm->SetMaxTimeLoading(1.f)->Init(1, [&](const std::vector<bool>&) { ++calls; });
    e.StepSeconds(1.2f);
    EXPECT_TRUE(lm->IsDone());
    EXPECT_EQ(calls, 1);
    EXPECT_FLOAT_EQ(lm->loadingValue(), 100.f);
}

}  // namespace
