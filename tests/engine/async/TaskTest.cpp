/*
 * Coroutine tasks are driven here by hand: a completion source resumes its awaiter at once, while
 * delays, frame waits and polls resume when the fixture's engine is stepped. Trace vectors and
 * counters passed by reference into the coroutines record when each part ran, and the tests
 * compare them with the frame count. The same handles then show whether a task completed, faulted
 * or was cancelled, and the captured log shows which exceptions nobody received. The later tests
 * tie tasks to object destruction, engine shutdown and scene loading.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/async/AsyncScheduler.h"
#include "engine/async/Task.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/SceneManager.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class Tasks : public testing_support::EngineTest {};

// Pushes one entry on each side of its await, so the caller's own entries show where the
// resumption falls. An exception from the source passes straight through the await, as there is no
// try, and faults the returned task.
Task<int> AddLater(TaskCompletionSource<int>& tcs, std::vector<std::string>& trace) {
    trace.push_back("awaiting");
    int v = co_await tcs.task();
    trace.push_back("resumed " + std::to_string(v));
    co_return v + 1;
}

TEST_F(Tasks, StartEagerlyAndACompletionSourceResumesInsideTheCompletingCall) {
    TaskCompletionSource<int> tcs;
    std::vector<std::string> trace;
    Task<int> t = AddLater(tcs, trace);
    EXPECT_EQ(trace, (std::vector<std::string>{"awaiting"}));
    EXPECT_FALSE(t.IsCompleted());
    // The continuation runs before SetResult returns, which puts "resumed 41" ahead of the entry
    // pushed on the next line. Code that completes a source must therefore expect foreign code to
    // run inside that call.
    tcs.SetResult(41);
    trace.push_back("after SetResult");
    EXPECT_EQ(trace, (std::vector<std::string>{"awaiting", "resumed 41", "after SetResult"}));
    ASSERT_TRUE(t.IsCompleted());
    EXPECT_EQ(t.GetResult(), 42);
    // A source completes once. TrySetResult reports a second attempt by returning false, SetResult
    // by throwing.
    EXPECT_FALSE(tcs.TrySetResult(1));
    EXPECT_THROW(tcs.SetResult(1), std::logic_error);
}

// The gate puts the throw after a suspension, so the exception leaves through the task and not
// through the call that started it.
Task<void> Fails(TaskCompletionSource<void>& gate) {
    co_await gate.task();
    throw std::runtime_error("lost the ball");
}

Task<std::string> Catches(TaskCompletionSource<void>& gate) {
    try {
        co_await Fails(gate);
    } catch (const std::runtime_error& e) {
        co_return std::string("caught ") + e.what();
    }
    co_return "nothing";
}

TEST_F(Tasks, AnAwaitedExceptionReachesTheAwaiterAndIsNotLogged) {
    TaskCompletionSource<void> gate;
    auto t = Catches(gate);
    gate.SetResult();
    EXPECT_EQ(t.GetResult(), "caught lost the ball");
    // Catches received the exception by awaiting, so it counts as handled and must not be reported
    // as well.
    EXPECT_EQ(log().CountAtLevel(LogLevel::Error), 0);

    TaskCompletionSource<int> failing;
    std::vector<std::string> trace;
    auto t2 = AddLater(failing, trace);
    failing.SetException(std::make_exception_ptr(std::out_of_range("no key")));
    EXPECT_TRUE(t2.IsFaulted());
    // GetResult rethrows the stored exception with its own type, although it passed from the
    // source through AddLater's task.
    EXPECT_THROW(t2.GetResult(), std::out_of_range);
}

TEST_F(Tasks, AnExceptionInADetachedTaskIsLoggedAndTheFrameGoesOn) {
    TaskCompletionSource<void> gate;
    // Forget gives up the handle, so no awaiter can receive the exception and the log is the place
    // where it shows up.
    Fails(gate).Forget();
    auto later = [](int& reached) -> Task<void> {
        co_await Yield();
        reached = 1;
    };
    int reached = 0;
    // Started before the failure and resumed by the next step, which proves that the failing task
    // did not disturb other pending ones.
    later(reached).Forget();
    gate.SetResult();
    EXPECT_TRUE(log().Contains("Unhandled exception in a task: lost the ball"));
    Step();
    EXPECT_EQ(reached, 1);

    // Thrown before the first suspension, handle dropped without awaiting.
    log().Clear();
    {
        auto t = [](bool) -> Task<int> {
            throw std::runtime_error("at once");
            // Never reached, but a co_return is what makes the lambda a coroutine. Without it the
            // throw would leave the call itself instead of being stored in the task.
            co_return 0;
        }(true);
        // Asking for the state does not count as taking the exception: it is still logged once the
        // block ends and the handle goes.
        EXPECT_TRUE(t.IsFaulted());
    }
    EXPECT_TRUE(log().Contains("Unhandled exception in a task: at once"));
}

TEST_F(Tasks, ScaledDelaysHoldAtTimeScaleZeroWhileUnscaledOnesRun) {
    Time::SetTimeScale(0.f);
    auto scaled = Delay(100);
    auto unscaled = Delay(100, DelayType::UnscaledDeltaTime);
    auto unscaledBool = Delay(100, true);
    StepSeconds(0.2f);
    EXPECT_FALSE(scaled.IsCompleted());
    EXPECT_TRUE(unscaled.IsCompleted());
    EXPECT_TRUE(unscaledBool.IsCompleted());
    Time::SetTimeScale(1.f);
    // The scaled clock stood still during the first 0.2 s, so the delay still needs its whole 100
    // ms, and 0.11 s covers that.
    StepSeconds(0.11f);
    EXPECT_TRUE(scaled.IsCompleted());
}

TEST_F(Tasks, DelaysResumeAtTheUpdateStepAndZeroMeansNextFrame) {
    struct Case {
        int ms;
        int frames;
    };
    // A step is 1/60 s, about 16.7 ms: 16 ms fits in one frame, 17 ms needs a second. The long
    // cases check that summed frame times do not drift into an extra frame, as 3000 ms must take
    // exactly 180.
    for (Case c : {Case{0, 1}, Case{16, 1}, Case{17, 2}, Case{1000, 60}, Case{3000, 180}}) {
        SCOPED_TRACE(c.ms);
        auto d = Delay(c.ms);
        int frames = 0;
        // The cap turns a delay that never completes into a failed expectation instead of a hang.
        while (!d.IsCompleted() && frames < 500) {
            Step();
            ++frames;
        }
        EXPECT_EQ(frames, c.frames);
    }
}

// Zero delays are kept apart from timed ones; waits due in the same frame still resume in order
// of due time, then of arrival, and a zero delay made during a frame's updates waits a frame.
TEST_F(Tasks, DelaysDueTogetherResumeByDueTimeThenArrival) {
    std::vector<std::string> trace;
    auto after = [](int ms, std::string name, std::vector<std::string>& trace) -> Task<void> {
        co_await Delay(ms);
        trace.push_back(name);
    };
    after(20, "timed", trace).Forget();  // due at 0.02 s
    Step();                               // 0.0167 s: nothing due
    after(0, "zero1", trace).Forget();    // due at 0.0167 s
    after(0, "zero2", trace).Forget();
    after(1, "timed2", trace).Forget();   // due at 0.0177 s, made after the zero delays
    struct Late : Behaviour {
        std::vector<std::string>* trace = nullptr;
        bool made = false;
        void Update() override {
            if (made) return;
            made = true;
            // The lambda object is gone after this statement while its coroutine is still
            // suspended. State is therefore passed as a parameter, which lives in the coroutine
            // frame; a capture would dangle.
            [](std::vector<std::string>& t) -> Task<void> {
                co_await Delay(0);
                t.push_back("late@" + std::to_string(Time::frameCount()));
            }(*trace).Forget();
        }
    };
    GameObject::Create("late")->AddComponent<Late>()->trace = &trace;
    // The second frame reaches 0.0333 s, so all four waits are due: the two zero delays at 0.0167
    // s, then 0.0177 s, then 0.02 s, although the last was made first. Late makes its delay during
    // this frame and so resumes in frame 3.
    Step();
    EXPECT_EQ(trace, (std::vector<std::string>{"zero1", "zero2", "timed2", "timed"}));
    Step();
    EXPECT_EQ(trace.back(), "late@3");
}

TEST_F(Tasks, FrameWaitsAndEndOfFrame) {
    std::vector<std::string> trace;
    auto run = [](std::vector<std::string>& trace) -> Task<void> {
        co_await NextFrame();
        trace.push_back("next@" + std::to_string(Time::frameCount()));
        co_await DelayFrame(3);
        trace.push_back("delay3@" + std::to_string(Time::frameCount()));
        // Asked for during frame 4's updates, this wait ends in the same frame. The next one is
        // asked for at the end of frame 4, when that point has been reached, and so lasts until
        // frame 5.
        co_await WaitForEndOfFrame();
        trace.push_back("eof@" + std::to_string(Time::frameCount()));
        co_await WaitForEndOfFrame();
        trace.push_back("eof@" + std::to_string(Time::frameCount()));
    };
    auto t = run(trace);
    Step(6);
    EXPECT_TRUE(t.IsCompleted());
    EXPECT_EQ(trace, (std::vector<std::string>{"next@1", "delay3@4", "eof@4", "eof@5"}));
}

TEST_F(Tasks, WaitUntilPollsOncePerUpdateStep) {
    int polls = 0;
    bool ready = false;
    auto t = [](int& polls, bool& ready) -> Task<void> {
        co_await WaitUntil([&] { ++polls; return ready; });
    }(polls, ready);
    // Creating the wait does not test the predicate; the first poll comes with the first step.
    EXPECT_EQ(polls, 0);
    Step(3);
    EXPECT_EQ(polls, 3);
    ready = true;
    Step();
    EXPECT_TRUE(t.IsCompleted());
    EXPECT_EQ(polls, 4);

    auto bad = []() -> Task<void> {
        co_await WaitUntil([]() -> bool { throw std::runtime_error("bad predicate"); });
    }();
    // An exception thrown by the predicate faults the waiting task and does not escape from the
    // step.
    Step();
    EXPECT_TRUE(bad.IsFaulted());
}

TEST_F(Tasks, WhenAllWaitsForEveryTaskAndRethrowsTheFirstError) {
    TaskCompletionSource<int> a, b;
    auto both = WhenAll(std::vector<Task<int>>{a.task(), b.task()});
    // Completed in reverse order on purpose: the results follow the order of the tasks passed in,
    // giving {1, 2}.
    b.SetResult(2);
    EXPECT_FALSE(both.IsCompleted());
    a.SetResult(1);
    EXPECT_EQ(both.GetResult(), (std::vector<int>{1, 2}));

    TaskCompletionSource<void> c;
    TaskCompletionSource<int> d;
    auto mixed = WhenAll(c.task(), d.task(), Delay(0));
    d.SetException(std::make_exception_ptr(std::runtime_error("d failed")));
    c.SetResult();
    // One task has failed and one has finished, but the zero delay is pending until the next step.
    // The error is held back until then.
    EXPECT_FALSE(mixed.IsCompleted());
    Step();
    ASSERT_TRUE(mixed.IsCompleted());
    EXPECT_THROW(mixed.GetResult(), std::runtime_error);
}

// A behaviour that runs a task on itself.
class Barker : public Behaviour {
public:
    int barks = 0;
    Task<void> BarkLater(TaskCompletionSource<void>& gate) {
        // Binds the running coroutine from the inside. It has to come before the gate, since the
        // object can be destroyed while the task waits there.
        co_await BindTask(this);
        co_await gate.task();
        ++barks;  // would touch a destroyed object without the binding
    }
    Task<void> BarkAfter(int ms) {
        co_await Delay(ms);
        ++barks;
    }
    Task<void> BarkWhenReady() {
        // The predicate reads a member through this, so polling must end with the object. The test
        // binds this task from outside with BindTo.
        co_await WaitUntil([this] { return barks > 100; });
    }
};
ENGINE_REGISTER_TYPE(Barker, Behaviour, "Tests.Async.Barker");

TEST_F(Tasks, ATaskBoundToADestroyedObjectNeverResumes) {
    auto* dog = GameObject::Create("Dog")->AddComponent<Barker>();
    TaskCompletionSource<void> gate;
    bool parentResumed = false;
    auto t = dog->BarkLater(gate);
    auto parent = [](Task<void> t, bool& resumed) -> Task<void> {
        // Task handles can be copied: this parameter and the test's t stand for the same task. Its
        // cancellation cancels the awaiting parent too, which then never reaches the line below.
        co_await t;
        resumed = true;
    }(t, parentResumed);
    auto delayed = dog->BarkAfter(100).BindTo(dog);
    auto polling = dog->BarkWhenReady().BindTo(dog);
    Object::Destroy(dog->gameObject());
    // The step comes before the gate opens, so the destruction has been dealt with when SetResult
    // looks for someone to resume.
    Step();
    gate.SetResult();
    StepSeconds(0.2f);
    EXPECT_TRUE(t.IsCanceled());
    EXPECT_TRUE(delayed.IsCanceled());
    EXPECT_TRUE(polling.IsCanceled());
    EXPECT_FALSE(parentResumed);
    EXPECT_TRUE(parent.IsCanceled());
    EXPECT_EQ(log().CountAtLevel(LogLevel::Error), 0);
    EXPECT_EQ(eng().Module<AsyncScheduler>().liveTaskFrames(), 0u);
}

TEST_F(Tasks, AnUnboundTaskOutlivesItsStartingObject) {
    auto* dog = GameObject::Create("Dog")->AddComponent<Barker>();
    int barks = 0;
    auto t = [](int& barks) -> Task<void> {
        co_await Delay(50);
        ++barks;
    }(barks);
    // Nothing binds the task to the object, so its delay runs on. 50 ms takes three steps of 1/60
    // s, and five leave room.
    dog->gameObject()->SetActive(false);
    Step(5);
    EXPECT_EQ(barks, 1);
}

TEST_F(Tasks, DestroyingTheEngineDestroysPendingFramesWithoutResuming) {
    int resumed = 0;
    {
        testing_support::TempFolder folder;
        EngineSettings s;
        s.dataFolder = folder.path();
        auto e = std::make_unique<Engine>(s);
        TaskCompletionSource<void> never;
        auto body = [](int& resumed, Task<void> gate) -> Task<void> {
            auto local = std::make_unique<int>(5);  // freed with the frame (checked by the sanitizer build)
            co_await gate;
            ++resumed;
        };
        body(resumed, never.task()).Forget();
        [](int& resumed) -> Task<void> {
            co_await Delay(10000);
            ++resumed;
        }(resumed).Forget();
        // Each coroutine counts as one frame; the source's task and the Delay add none. Both are
        // counted by e, the engine created last, and not by the fixture's own.
        EXPECT_EQ(e->Module<AsyncScheduler>().liveTaskFrames(), 2u);
        e->StepFrames(2);
        e.reset();
        never.SetResult();  // the source outlives the engine; nothing runs
    }
    EXPECT_EQ(resumed, 0);
}

class SceneTasks : public testing_support::ContentFolderTest {
protected:
    void Prepare() override { WriteContent("scenes/Town.json", R"({"objects":[{"name":"House"}]})"); }
};

TEST_F(SceneTasks, AwaitingASceneLoadAndUnload) {
    std::vector<std::string> trace;
    std::shared_ptr<AsyncOperation> op;
    auto flow = [](std::vector<std::string>& trace, std::shared_ptr<AsyncOperation>& op) -> Task<void> {
        // The task starts eagerly and op is assigned before the first suspension, so the test can
        // read it as soon as the call returns.
        op = SceneManager::LoadSceneAsync("Town", LoadSceneMode::Additive);
        co_await op;
        trace.push_back(GameObject::Find("House") ? "loaded" : "missing");
        co_await Await(SceneManager::UnloadSceneAsync("Town"));
        trace.push_back(GameObject::Find("House") ? "still there" : "unloaded");
        // No such scene exists. The operation still finishes and the await does not throw, so a
        // caller cannot tell failure from the await alone.
        co_await Await(SceneManager::LoadSceneAsync("Nowhere"));
        trace.push_back("failed load finishes too");
    }(trace, op);
    ASSERT_TRUE(op);
    EXPECT_FALSE(op->isDone());
    Step();
    // After one frame the load stands at 0.9 and the awaiting task has not been resumed; the later
    // steps finish it.
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_TRUE(trace.empty());
    Step(3);
    EXPECT_TRUE(flow.IsCompleted());
    EXPECT_EQ(trace, (std::vector<std::string>{"loaded", "unloaded", "failed load finishes too"}));
}

}  // namespace
