/*
 * Steps a whole engine frame by frame and checks what one frame does: fixed steps, update, tweens,
 * late update and end of frame, in that order. Counter and the phase hooks write into one shared
 * list, so the order between behaviours and engine phases can be read from it. Other tests set
 * input or post jobs between steps, then look at the state the next step leaves.
 */
#include "engine/core/TypeRegistry.h"
#include "support/EngineFixture.h"
#include "tests/engine/core/Recorder.h"

using namespace engine;

namespace {

class Frame : public testing_support::EngineTest {};

struct Counter : Behaviour {
    // Has no default and is not owned; it must point at a live list before the first Step, since
    // the hooks write through it.
    std::vector<std::string>* log;
    std::vector<float> fixedDeltas;
    void FixedUpdate() override {
        log->push_back("fixed");
        fixedDeltas.push_back(Time::deltaTime());
    }
    void Update() override { log->push_back("update"); }
    void LateUpdate() override { log->push_back("late"); }
};

TEST_F(Frame, FixedStepsCatchUpButAreCappedUnderALargeDelta) {
    std::vector<std::string> seen;
    auto* c = GameObject::Create("c")->AddComponent<Counter>();
    c->log = &seen;
    eng().AddPhaseHook(FramePhase::Physics, [&] { seen.push_back("physics"); });
    eng().AddPhaseHook(FramePhase::Contacts, [&] { seen.push_back("contacts"); });
    eng().AddPhaseHook(FramePhase::Tweens, [&] { seen.push_back("tweens"); });
    eng().AddPhaseHook(FramePhase::EndOfFrame, [&] { seen.push_back("end"); });
    eng().Step(0.f);  // start
    // Dropping what the zero-length frame logged makes seen[0] the first entry of the measured
    // frame.
    seen.clear();
    eng().Step(2.0f);
    // The frame's delta is capped at the maximum delta (1/3 s): 16 whole fixed steps.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "fixed"), 16);
    EXPECT_NEAR(Time::deltaTime(), 1.f / 3.f, 1e-5);
    // The cap applies to the scaled delta; the unscaled one keeps the full 2 s.
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 2.f);
    // During a fixed step deltaTime reads the fixed step, 0.02 s, while after the frame it reads
    // 1/3 s.
    for (float d : c->fixedDeltas) EXPECT_FLOAT_EQ(d, 0.02f);
    // Each fixed step: physics-step hooks, the simulation, contact hooks; then the frame's steps.
    ASSERT_GE(seen.size(), 4u);
    EXPECT_EQ(seen[0], "fixed");
    EXPECT_EQ(seen[1], "physics");
    EXPECT_EQ(seen[2], "contacts");
    auto upd = std::find(seen.begin(), seen.end(), "update") - seen.begin();
    // Turns a reverse search into a forward index. With 16 rounds of three entries, the last
    // "contacts" is at 47 and "update" at 48.
    auto lastFixed = seen.rend() - std::find(seen.rbegin(), seen.rend(), "contacts") - 1;
    EXPECT_LT(lastFixed, upd);
    std::vector<std::string> tail(seen.begin() + upd, seen.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"update", "tweens", "late", "end"}));
}

TEST_F(Frame, FixedStepsFollowScaledTime) {
    std::vector<std::string> seen;
    auto* c = GameObject::Create("c")->AddComponent<Counter>();
    c->log = &seen;
    Step();
    seen.clear();
    StepSeconds(1.f);
    // One second is 60 frames but 50 fixed steps of 0.02 s, so some frames run no fixed step.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "fixed"), 50);
    // At scale zero frames still come and Update still runs, but no time builds up for fixed
    // steps.
    Time::SetTimeScale(0.f);
    seen.clear();
    StepSeconds(1.f);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "fixed"), 0);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "update"), 60);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.f);
}

TEST_F(Frame, TimeAndFrameCount) {
    Step(60);
    EXPECT_EQ(Time::frameCount(), 60);
    EXPECT_NEAR(Time::time(), 1.0, 1e-4);
    EXPECT_NEAR(Time::unscaledTime(), 1.0, 1e-4);
    // The wall clock moves with the stepped frames: 60 of them add one second to the fixture's
    // start time.
    EXPECT_EQ(eng().clock().UtcUnixSeconds(), kClockStart + 1);
    EXPECT_EQ(eng().clock().UtcNow().ToDateString(), "2026-01-01");
}

TEST_F(Frame, DispatcherReleasesJobsAtTheirDueFrame) {
    std::vector<int> ran;
    eng().dispatcher().Post([&] { ran.push_back(1); });
    // The second argument is a due time in seconds, so the first Step leaves this job waiting.
    eng().dispatcher().Post([&] { ran.push_back(2); }, 0.5);
    Step();
    EXPECT_EQ(ran, (std::vector<int>{1}));
    StepSeconds(0.5f);
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
}

TEST_F(Frame, DeviceEdgesLastOneFrame) {
    input().SetKey(KeyCode::Space, true);
    Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    Step();
    // The key is still held, but its down edge belonged to the previous frame.
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    input().SetKey(KeyCode::Space, false);
    Step();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
}

TEST_F(Frame, PointerDeltaFeedsMouseAxesAndTouchesHavePhases) {
    input().SetPointerPosition({100, 100});
    Step();
    input().SetPointerPosition({150, 80});
    Step();
    // Axes are a tenth of the movement since the last frame: 150 - 100 = 50 gives 5, and 80 - 100
    // = -20 gives -2.
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 5.f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -2.f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Unknown"), 0.f);

    input().SetTouch(3, {10, 10});
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    input().SetTouch(3, {20, 10});
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_FLOAT_EQ(Input::GetTouch(0).deltaPosition.x, 10.f);
    input().EndTouch(3);
    Step();
    // An ended touch stays listed for one frame so that its end can be seen; the next Step drops
    // it.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Step();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_THROW(Input::GetTouch(0), std::out_of_range);
}

TEST_F(Frame, FirstTouchDrivesTheMouseAxesWhileAFingerIsDown) {
    input().SetTouch(1, {100, 100});
    input().SetTouch(2, {300, 300});
    Step();
    input().SetTouch(1, {150, 80});
    // The second finger moves 100 on both axes, which would read as 10 if it were followed or
    // mixed in.
    input().SetTouch(2, {400, 400});
    Step();
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 5.f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -2.f);
}

}  // namespace
