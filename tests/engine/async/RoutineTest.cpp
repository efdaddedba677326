/*
 * Tests coroutines owned by a behaviour: when each kind of wait resumes, what stops a routine, and
 * how nesting, exceptions and tasks behave. StartCoroutine runs the body inline up to its first
 * wait, and Step then advances frames and resumes what is due. Routines leave evidence in marks
 * with frame numbers, in counters or in locals of the test, while the handle tells whether a
 * routine is still running. Expected marks such as "@0" rely on a test beginning at frame 0.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/async/AsyncScheduler.h"
#include "engine/async/Routine.h"
#include "engine/async/Task.h"
#include "engine/core/Time.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Records the frames at which the steps of its routines ran.
class Stepper : public Behaviour {
public:
    std::vector<std::string> trace;
    int ticks = 0;
    bool flag = false;

    void Mark(const std::string& what) { trace.push_back(what + "@" + std::to_string(Time::frameCount())); }

    // Endless, so it ends only by being stopped. The count rises before the wait, so a ticker that
    // is still running shows one more tick than the frames stepped since its start.
    Routine Ticker() {
        for (;;) {
            ++ticks;
            co_await NextFrame();
        }
    }
    Routine WaitSeconds(double s) {
        Mark("begin");
        co_await WaitForSeconds(s);
        Mark("end");
    }
    Routine Child() {
        Mark("child-begin");
        co_await NextFrame();
        Mark("child-end");
    }
    Routine Parent() {
        Mark("parent-begin");
        co_await Child();
        Mark("parent-after");
        co_await NextFrame();
        Mark("parent-end");
    }
    Routine Throws() {
        Mark("before");
        co_await NextFrame();
        throw std::runtime_error("broken step");
    }
    Routine ChildThrows() {
        co_await NextFrame();
        throw std::runtime_error("child broke");
    }
    Routine ParentOfThrowing() {
        co_await ChildThrows();
        Mark("parent-resumed");
    }
    // Stopping does not cut off code that is already running: the mark after SetActive is still
    // made, and the routine ends at the wait that follows.
    Routine HidesItself() {
        co_await NextFrame();
        gameObject()->SetActive(false);
        Mark("after-hide");
        co_await NextFrame();
        Mark("never");
    }
    // Stops itself during the inline first part, before StartCoroutine has returned, so the caller
    // receives a handle that is no longer running.
    Routine StopsAll() {
        StopAllCoroutines();
        Mark("ran-on");
        co_await NextFrame();
        Mark("never");
    }
    Routine Blink() {
        for (;;) {
            Mark("blink");
            co_await NextFrame();
        }
    }
};

class DerivedStepper : public Stepper {
public:
    virtual Routine Named() {
        Mark("derived");
        co_return;
    }
};

ENGINE_REGISTER_TYPE(Stepper, Behaviour, "Tests.Async.Stepper");
ENGINE_REGISTER_TYPE(DerivedStepper, Stepper, "Tests.Async.DerivedStepper");
// Blink is registered on the base and Named on the derived type only, so lookups by name can be
// tested both for an inherited entry and for one the base must not see.
ENGINE_REGISTER_ROUTINE(Stepper, Blink);
ENGINE_REGISTER_ROUTINE(DerivedStepper, Named);

class Routines : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        go_ = GameObject::Create("Cat");
        s_ = go_->AddComponent<Stepper>();
    }
    GameObject* go_ = nullptr;
    Stepper* s_ = nullptr;
};

TEST_F(Routines, RunAtOnceToTheFirstWaitThenOncePerFrame) {
    s_->StartCoroutine(s_->Ticker());
    EXPECT_EQ(s_->ticks, 1);
    Step(3);
    EXPECT_EQ(s_->ticks, 4);
}

TEST_F(Routines, DeactivationStopsForGoodEvenAfterReactivation) {
    auto h = s_->StartCoroutine(s_->Ticker());
    Step();
    go_->SetActive(false);
    EXPECT_FALSE(h.IsRunning());
    Step(2);
    go_->SetActive(true);
    Step(2);
    // One tick comes from the start and one from the single step before deactivation. A routine
    // that was merely paused would have gone on to 4 after reactivation.
    EXPECT_EQ(s_->ticks, 2);
    EXPECT_EQ(eng().Module<AsyncScheduler>().RunningRoutines(s_->GetInstanceID()), 0u);
}

TEST_F(Routines, DeactivatingAParentStopsRoutinesOfChildren) {
    GameObject* child = GameObject::Create("Child");
    // The child is not deactivated itself, only through its parent, and that must stop its routine
    // as well. Its count stays at 1, from the inline start.
    child->transform()->SetParent(go_->transform());
    auto* c = child->AddComponent<Stepper>();
    c->StartCoroutine(c->Ticker());
    go_->SetActive(false);
    go_->SetActive(true);
    Step(2);
    EXPECT_EQ(c->ticks, 1);
}

TEST_F(Routines, DisablingOnlyTheBehaviourKeepsThemRunning) {
    s_->StartCoroutine(s_->Ticker());
    s_->SetEnabled(false);
    Step(2);
    EXPECT_EQ(s_->ticks, 3);
}

TEST_F(Routines, DestroyingTheObjectOrTheBehaviourStopsThem) {
    auto h = s_->StartCoroutine(s_->Ticker());
    GameObject* other = GameObject::Create("Other");
    auto* o = other->AddComponent<Stepper>();
    auto h2 = o->StartCoroutine(o->Ticker());
    // One call destroys the whole object and the other only a component, and both must stop the
    // routine. The handles remain usable for queries after their owners are gone.
    Object::Destroy(go_);
    Object::Destroy(o);
    Step();
    EXPECT_FALSE(h.IsRunning());
    EXPECT_FALSE(h2.IsRunning());
    Step(2);
    EXPECT_EQ(eng().Module<AsyncScheduler>().pendingWaits(), 0u);
}

TEST_F(Routines, StartingOnAnInactiveObjectFailsWithTheUsualError) {
    go_->SetActive(false);
    auto h = s_->StartCoroutine(s_->Ticker());
    // The handle converts to false when nothing was started. Calling Ticker() only creates the
    // routine and StartCoroutine runs it, which is why a refused start leaves the tick count at 0.
    EXPECT_FALSE(h);
    EXPECT_EQ(s_->ticks, 0);
    EXPECT_TRUE(log().Contains("Coroutine couldn't be started because the the game object 'Cat' is inactive!"));
}

TEST_F(Routines, SecondWaitsCountScaledTimeAndZeroMeansNextFrame) {
    struct Case {
        double seconds;
        float timeScale;
        int framesToEnd;  // -1: still waiting after 120 frames
    };
    // With frames of 1/60 s, 0.05 s takes 3 frames. At scale 2 each frame counts for 1/30 s, so
    // 0.5 s takes 15. A wait of zero still costs one frame.
    const Case cases[] = {{0.0, 1.f, 1}, {0.05, 1.f, 3}, {0.5, 2.f, 15}, {0.1, 0.f, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.seconds << " s at scale " << c.timeScale);
        Time::SetTimeScale(c.timeScale);
        s_->trace.clear();
        // The frame count runs on from case to case, so the expected end has to be relative to
        // this start.
        int64_t start = Time::frameCount();
        auto h = s_->StartCoroutine(s_->WaitSeconds(c.seconds));
        int frames = 0;
        while (h.IsRunning() && frames < 120) {
            Step();
            ++frames;
        }
        if (c.framesToEnd < 0) {
            EXPECT_TRUE(h.IsRunning());
            s_->StopCoroutine(h);
        } else {
            EXPECT_EQ(frames, c.framesToEnd);
            EXPECT_EQ(s_->trace.back(), "end@" + std::to_string(start + c.framesToEnd));
        }
    }
}

TEST_F(Routines, UnscaledSecondsRunAtTimeScaleZero) {
    Time::SetTimeScale(0.f);
    bool done = false;
    struct R {
        // The coroutine frame keeps the parameters across waits, whereas captures of a temporary
        // lambda would be gone by then. A reference parameter still needs its target to outlive
        // the routine.
        static Routine Run(bool& done) {
            co_await WaitForSecondsRealtime(0.1);
            done = true;
        }
    };
    s_->StartCoroutine(R::Run(done));
    StepSeconds(0.12f);
    EXPECT_TRUE(done);
}

TEST_F(Routines, NestedRoutinesRunToCompletionFirst) {
    s_->StartCoroutine(s_->Parent());
    Step(3);
    // The child starts inline in frame 0. When it ends on frame 1 the parent resumes in that same
    // frame, so nesting adds no delay, and the parent's own wait then leads to frame 2.
    const std::vector<std::string> want = {"parent-begin@0", "child-begin@0", "child-end@1", "parent-after@1",
                                           "parent-end@2"};
    EXPECT_EQ(s_->trace, want);
}

TEST_F(Routines, StoppingAParentDestroysTheNestedChild) {
    auto h = s_->StartCoroutine(s_->Parent());
    s_->StopCoroutine(h);
    Step(3);
    EXPECT_EQ(s_->trace, (std::vector<std::string>{"parent-begin@0", "child-begin@0"}));
}

TEST_F(Routines, StopByHandleNameOrAll) {
    auto* d = go_->AddComponent<DerivedStepper>();
    auto byHandle = s_->StartCoroutine(s_->Ticker());
    auto byName = s_->StartCoroutine("Blink");
    ASSERT_TRUE(byName);
    auto other = s_->StartCoroutine(s_->Blink());  // same body, started without a name

    // Stopping by name matches only routines that were started by name, so the Blink started from
    // a Routine object keeps running.
    s_->StopCoroutine("Blink");
    EXPECT_FALSE(byName.IsRunning());
    EXPECT_TRUE(other.IsRunning());
    EXPECT_TRUE(byHandle.IsRunning());

    s_->StopCoroutine(byHandle);
    EXPECT_FALSE(byHandle.IsRunning());
    EXPECT_TRUE(other.IsRunning());

    auto onD = d->StartCoroutine(d->Ticker());
    d->StopCoroutine(other);  // a handle of another behaviour is not its to stop
    EXPECT_TRUE(other.IsRunning());
    // Both behaviours sit on the same object, yet this stops only the routines started on s_.
    s_->StopAllCoroutines();
    EXPECT_FALSE(other.IsRunning());
    EXPECT_TRUE(onD.IsRunning());
}

TEST_F(Routines, ByNameFindsTheMostDerivedAndBaseRegistrations) {
    auto* d = go_->AddComponent<DerivedStepper>();
    // Named finishes inside StartCoroutine and its handle is still true: the conversion tells
    // whether the start succeeded, IsRunning whether the routine is unfinished.
    EXPECT_TRUE(d->StartCoroutine("Named"));
    EXPECT_TRUE(d->StartCoroutine("Blink"));  // registered on the base
    EXPECT_EQ(d->trace, (std::vector<std::string>{"derived@0", "blink@0"}));
    EXPECT_FALSE(s_->StartCoroutine("Named"));
    EXPECT_TRUE(log().Contains("Coroutine 'Named' couldn't be started!"));
}

TEST_F(Routines, AnExceptionEndsOnlyThatRoutine) {
    auto bad = s_->StartCoroutine(s_->Throws());
    auto good = s_->StartCoroutine(s_->Ticker());
    auto nested = s_->StartCoroutine(s_->ParentOfThrowing());
    Step(3);
    EXPECT_FALSE(bad.IsRunning());
    EXPECT_FALSE(nested.IsRunning());
    EXPECT_TRUE(good.IsRunning());
    EXPECT_EQ(s_->ticks, 4);
    EXPECT_TRUE(log().Contains("Routine of Stepper on 'Cat' threw: broken step"));
    EXPECT_TRUE(log().Contains("Routine of Stepper on 'Cat' threw: child broke"));
    // The child throws on frame 1, so a parent that resumed normally would have marked that frame.
    // Instead the exception comes out of its co_await and ends the parent too.
    EXPECT_EQ(std::count(s_->trace.begin(), s_->trace.end(), "parent-resumed@1"), 0);
}

TEST_F(Routines, StoppingFromInsideEndsAtTheNextWait) {
    auto h = s_->StartCoroutine(s_->HidesItself());
    Step(3);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(s_->trace, (std::vector<std::string>{"after-hide@1"}));

    go_->SetActive(true);
    s_->trace.clear();
    auto h2 = s_->StartCoroutine(s_->StopsAll());
    EXPECT_FALSE(h2.IsRunning());
    Step(2);
    EXPECT_EQ(s_->trace, (std::vector<std::string>{"ran-on@3"}));
}

TEST_F(Routines, EndOfFrameAndPhysicsStepWaits) {
    std::vector<std::string> order;
    struct Probe : Behaviour {
        std::vector<std::string>* order = nullptr;
        void LateUpdate() override { order->push_back("late"); }
    };
    auto* p = go_->AddComponent<Probe>();
    p->order = &order;
    struct R {
        static Routine EndOfFrame(std::vector<std::string>& order) {
            co_await WaitForEndOfFrame();
            order.push_back("end-of-frame");
        }
        static Routine Fixed(int64_t& frame) {
            co_await WaitForFixedUpdate();
            frame = Time::frameCount();
        }
    };
    Step();  // the probe starts
    order.clear();
    s_->StartCoroutine(R::EndOfFrame(order));
    Step();
    EXPECT_EQ(order, (std::vector<std::string>{"late", "end-of-frame"}));

    int64_t fixedFrame = -1;
    Time::SetTimeScale(0.f);  // no physics steps while paused
    s_->StartCoroutine(R::Fixed(fixedFrame));
    Step(2);
    EXPECT_EQ(fixedFrame, -1);
    Time::SetTimeScale(1.f);
    Step();
    // The wait resumes within the first step after the pause, and the frame count has not moved
    // since, so the two are equal.
    EXPECT_EQ(fixedFrame, Time::frameCount());
}

TEST_F(Routines, WaitUntilAndWhilePollFromTheNextFrame) {
    int polls = 0;
    bool untilDone = false, whileDone = false;
    struct R {
        static Routine Until(Stepper* s, int& polls, bool& done) {
            co_await WaitUntil([s, &polls] { ++polls; return s->flag; });
            done = true;
        }
        static Routine While(Stepper* s, bool& done) {
            co_await WaitWhile([s] { return !s->flag; });
            done = true;
        }
    };
    s_->flag = true;  // already true: still waits for the first poll next frame
    s_->StartCoroutine(R::Until(s_, polls, untilDone));
    EXPECT_FALSE(untilDone);
    EXPECT_EQ(polls, 0);
    Step();
    EXPECT_TRUE(untilDone);
    EXPECT_EQ(polls, 1);

    s_->flag = false;
    // WaitWhile holds as long as its predicate is true, so with flag false it keeps waiting, and
    // setting the flag releases it at the next poll.
    s_->StartCoroutine(R::While(s_, whileDone));
    Step(3);
    EXPECT_FALSE(whileDone);
    s_->flag = true;
    Step();
    EXPECT_TRUE(whileDone);
}

TEST_F(Routines, APredicateOfAStoppedRoutineIsNeverPolled) {
    int polls = 0;
    struct R {
        static Routine Until(int& polls) {
            co_await WaitUntil([&polls] { ++polls; return false; });
        }
    };
    s_->StartCoroutine(R::Until(polls));
    Step(2);
    EXPECT_EQ(polls, 2);
    // This takes effect without a step in between, so not even one more poll may happen.
    // Predicates can hold references to state that disappears along with the routine.
    Object::DestroyImmediate(go_);
    Step(2);
    EXPECT_EQ(polls, 2);
}

TEST_F(Routines, ARoutineCanAwaitATask) {
    TaskCompletionSource<int> tcs;
    int got = 0;
    struct R {
        static Routine Run(Task<int> t, int& got) { got = co_await t; }
    };
    auto h = s_->StartCoroutine(R::Run(tcs.task(), got));
    // Completing the task resumes the awaiting routine inside SetResult, so the value is there and
    // the routine has finished without any Step.
    tcs.SetResult(7);
    EXPECT_EQ(got, 7);
    EXPECT_FALSE(h.IsRunning());

    // Stopped while awaiting: the later completion does not reach it.
    TaskCompletionSource<int> late;
    got = 0;
    auto h2 = s_->StartCoroutine(R::Run(late.task(), got));
    s_->StopCoroutine(h2);
    late.SetResult(9);
    EXPECT_EQ(got, 0);
}

}  // namespace

namespace {

class StartsOnDestroy : public Stepper {
public:
    RoutineHandle* late = nullptr;
    // Writes through late without a check, so the pointer must be set before the component is
    // destroyed, and its target must outlive the component.
    void OnDestroy() override { *late = StartCoroutine(Ticker()); }
};
ENGINE_REGISTER_TYPE(StartsOnDestroy, Stepper, "Tests.Async.StartsOnDestroy");

TEST_F(Routines, NothingStartsFromOnDestroy) {
    // Starts out non-zero so that a false handle at the end shows that OnDestroy ran and that its
    // start attempt was refused.
    RoutineHandle late{99};
    auto* d = go_->AddComponent<StartsOnDestroy>();
    d->late = &late;
    Object::Destroy(d);
    Step(3);
    EXPECT_FALSE(late);
    EXPECT_EQ(eng().Module<AsyncScheduler>().pendingWaits(), 0u);
}

}  // namespace

namespace {

class PhaseProbe : public Behaviour {
public:
    std::vector<std::string> order;
    void Update() override { order.push_back("update"); }
    void LateUpdate() override { order.push_back("late"); }
    void Called() { order.push_back("invoked"); }
    Routine Wait() {
        co_await NextFrame();
        order.push_back("routine");
    }
};
ENGINE_REGISTER_TYPE(PhaseProbe, Behaviour, "Tests.Async.PhaseProbe");
ENGINE_REGISTER_METHOD(PhaseProbe, Called);

TEST_F(Routines, ResumeAfterUpdatesThenDelayedCallsThenLateUpdates) {
    auto* p = go_->AddComponent<PhaseProbe>();
    // Lets the component get through its first frame before the list is cleared, so the order is
    // measured on an ordinary frame.
    Step();
    p->order.clear();
    p->StartCoroutine(p->Wait());
    p->Invoke("Called", 0.f);
    // The closure is a temporary, so p is passed as a parameter, which the coroutine frame keeps,
    // and not captured. The returned task is held in a local until after the step.
    auto task = [](PhaseProbe* p) -> Task<void> {
        co_await Delay(0);
        p->order.push_back("task");
    }(p);
    Step();
    // The delayed call was requested before the task but runs after it: the order follows the
    // phases of the frame, not the order of the requests.
    EXPECT_EQ(p->order, (std::vector<std::string>{"update", "routine", "task", "invoked", "late"}));
}

}  // namespace
