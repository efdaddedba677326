/*
 * Checks the animator's state machine, clip events and property tracks by stepping an engine and
 * looking at the outcome. A typical test loads a controller from JSON, spawns an object that plays
 * it, sets parameters and steps frames. Results are read from the animator, from small receivers
 * that count event calls, from the recorder or from the captured log. The receivers are registered
 * because clip events name their method in text. An animator takes one transition per frame, so a
 * chain of states needs one step for each hop.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/AnimatorSystem.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/Fields.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace animator_test {

// Two receivers of the same event name on one object: one takes the event's text.
class PawWithText : public Behaviour {
public:
    // Keeps the texts in call order, so a test can check the order as well as the count.
    std::vector<std::string> calls;
    void Paw(std::string text) { calls.push_back(std::move(text)); }
};
// Has the same method name without a parameter, to show that an event carrying a text still
// reaches a method that takes none.
class PawPlain : public Behaviour {
public:
    int calls = 0;
    void Paw() { ++calls; }
};
// Hides its own object from an event, so the rest of the step must not run.
class HideOnEvent : public Behaviour {
public:
    int calls = 0;
    void Hide() {
        ++calls;
        gameObject()->SetActive(false);
    }
};

ENGINE_REGISTER_TYPE(PawWithText, Behaviour, "AnimatorTest.PawWithText");
// This is the name a clip's functionName refers to: "Paw" finds this method and the one on
// PawPlain.
ENGINE_REGISTER_METHOD(PawWithText, Paw);
ENGINE_REGISTER_TYPE(PawPlain, Behaviour, "AnimatorTest.PawPlain");
ENGINE_REGISTER_METHOD(PawPlain, Paw);
ENGINE_REGISTER_TYPE(HideOnEvent, Behaviour, "AnimatorTest.HideOnEvent");
ENGINE_REGISTER_METHOD(HideOnEvent, Hide);

}  // namespace animator_test

namespace {

using animator_test::HideOnEvent;
using animator_test::PawPlain;
using animator_test::PawWithText;

// idle <-> run by triggers, a one-shot "attack" from any state that leaves by its exit, a
// "skill" state whose clip is picked by "skillIndex", and "levelUp" from any state.
const char* kController = R"({
  "parameters": [
    {"name": "idle"}, {"name": "run"}, {"name": "attack"}, {"name": "jump"}, {"name": "skill"},
    {"name": "skillIndex", "type": "Int", "defaultInt": 0}
  ],
  "defaultState": "idle",
  "states": [
    {"name": "idle", "clip": {"length": 1.0},
     "transitions": [{"destination": "run", "conditions": [{"parameter": "run"}]}]},
    {"name": "run", "clip": {"length": 0.5},
     "transitions": [{"destination": "idle", "conditions": [{"parameter": "idle"}]},
                     {"destination": "jump", "conditions": [{"parameter": "jump"}]}]},
    {"name": "jump", "clip": {"length": 0.5}},
    {"name": "attack", "clip": {"length": 0.5, "loop": false},
     "transitions": [{"destination": "idle", "hasExitTime": true}]},
    {"name": "skill", "clip": {"length": 0.3, "loop": false}, "variantParameter": "skillIndex",
     "variants": [{"length": 0.3, "loop": false, "events": [{"time": 0.1, "functionName": "Paw", "stringParameter": "skill0"}]},
                  {"length": 0.3, "loop": false, "events": [{"time": 0.1, "functionName": "Paw", "stringParameter": "skill1"}]}]}
  ],
  "anyStateTransitions": [
    {"destination": "attack", "conditions": [{"parameter": "attack"}]},
    {"destination": "skill", "conditions": [{"parameter": "skill"}]}
  ]
})";

// Adds controller and animator builders to the engine fixture, whose stepping and log the tests
// use.
class AnimatorTest : public testing_support::EngineTest {
protected:
    AnimatorController* Controller(const std::string& text) {
        auto* c = DataAsset::CreateInstance<AnimatorController>();
        // Log messages quote this name, and the test of broken references compares them in full.
        c->SetName("TestController");
        ContentLoader::ReadFields(*c, nlohmann::json::parse(text), "test controller", "");
        c->Resolve();
        return c;
    }
    // An active object whose animator plays `controller` from its default state.
    Animator* Spawn(AnimatorController* controller, const std::string& name = "Cat") {
        GameObject* go = GameObject::Create(name);
        // The object is inactive while the controller is assigned, so activation finds it in place
        // and enters the default state. An animator added to an active object would come up with
        // nothing to play.
        go->SetActive(false);
        Animator* a = go->AddComponent<Animator>();
        a->controller = controller;
        go->SetActive(true);
        return a;
    }
    // Called after Spawn in these tests, so entering the default state is not among the records
    // and the counts start from zero.
    AnimatorRecorder& rec() { return AnimatorSystem::Current().StartRecording(); }
};

// No frame is stepped here: activation alone must enter the default state and load the parameter
// defaults.
TEST_F(AnimatorTest, StartsInTheDefaultState) {
    Animator* a = Spawn(Controller(kController));
    EXPECT_TRUE(a->IsInState("idle"));
    EXPECT_EQ(a->currentStateName(), "idle");
    EXPECT_EQ(a->GetInteger("skillIndex"), 0);
}

TEST_F(AnimatorTest, ATriggerSetTwiceBeforeAFrameFiresOneTransition) {
    // From any state into "run", re-entering allowed: a second transition would show.
    Animator* a = Spawn(Controller(R"({
      "parameters": [{"name": "run"}], "defaultState": "idle",
      "states": [{"name": "idle"}, {"name": "run"}],
      "anyStateTransitions": [{"destination": "run", "canTransitionToSelf": true, "conditions": [{"parameter": "run"}]}]
    })"));
    auto& r = rec();
    a->SetTrigger("run");
    a->SetTrigger("run");
    Step(3);
    EXPECT_TRUE(a->IsInState("run"));
    // A trigger is a flag, not a counter. Both sets are recorded, but the first transition clears
    // the flag, and the two remaining frames have nothing left to take even though re-entry is
    // allowed.
    EXPECT_EQ(r.Count(AnimatorRecordKind::TriggerSet, "run"), 2);
    EXPECT_EQ(r.Count(AnimatorRecordKind::TriggerConsumed, "run"), 1);
    EXPECT_EQ(r.Count(AnimatorRecordKind::StateEntered, "run"), 1);
    EXPECT_FALSE(a->IsTriggerSet("run"));
}

TEST_F(AnimatorTest, ATriggerResetBeforeTheFrameFiresNothing) {
    Animator* a = Spawn(Controller(kController));
    auto& r = rec();
    a->SetTrigger("run");
    a->ResetTrigger("run");
    Step(3);
    EXPECT_TRUE(a->IsInState("idle"));
    EXPECT_EQ(r.Count(AnimatorRecordKind::TriggerReset, "run"), 1);
    // Without a name the counts cover all triggers and states, so no other transition can slip
    // through either.
    EXPECT_EQ(r.Count(AnimatorRecordKind::TriggerConsumed), 0);
    EXPECT_EQ(r.Count(AnimatorRecordKind::StateEntered), 0);
}

TEST_F(AnimatorTest, AnUnusedTriggerStaysSetUntilATransitionTakesIt) {
    Animator* a = Spawn(Controller(kController));
    auto& r = rec();
    a->SetTrigger("jump");  // idle has no way to "jump"
    // Several frames pass to show that an unmatched trigger is not cleared at the end of a frame.
    Step(5);
    EXPECT_TRUE(a->IsInState("idle"));
    EXPECT_TRUE(a->IsTriggerSet("jump"));
    a->SetTrigger("run");
    Step();
    EXPECT_TRUE(a->IsInState("run"));  // one transition per frame
    // From "run" there is a way to "jump", and the trigger set at the start is still waiting, so
    // this frame takes it without a new call.
    Step();
    EXPECT_TRUE(a->IsInState("jump"));
    auto entered = r.Of(AnimatorRecordKind::StateEntered);
    ASSERT_EQ(entered.size(), 2u);
    EXPECT_EQ(entered[0].name, "run");
    EXPECT_EQ(entered[1].name, "jump");
    // The frame numbers show that the two entries happened in neighbouring frames and not within
    // one step.
    EXPECT_EQ(entered[1].frame, entered[0].frame + 1);
}

TEST_F(AnimatorTest, IntegerConditions) {
    // The pairs at the threshold show that Greater and Less are strict: 2 against 2 does not move.
    // The last two rows cover signs: 0 is greater than -1, and -5 is less than 0.
    struct Case {
        const char* mode;
        int threshold, value;
        bool moves;
    } cases[] = {
        {"Equals", 2, 2, true},    {"Equals", 2, 3, false},  {"NotEqual", 2, 3, true}, {"NotEqual", 2, 2, false},
        {"Greater", 2, 3, true},   {"Greater", 2, 2, false}, {"Less", 2, 1, true},     {"Less", 2, 2, false},
        {"Greater", -1, 0, true},  {"Less", 0, -5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + std::to_string(c.threshold) + " with " + std::to_string(c.value));
        // The mode and the threshold are spliced into the JSON, so a case reads, for example,
        // "mode": "Greater", "threshold": -1.
        std::string text = std::string(R"({"parameters": [{"name": "n", "type": "Int"}], "defaultState": "a",
          "states": [{"name": "a", "transitions": [{"destination": "b", "conditions":
            [{"parameter": "n", "mode": ")") + c.mode + R"(", "threshold": )" + std::to_string(c.threshold) + R"(}]}]},
            {"name": "b"}]})";
        Animator* a = Spawn(Controller(text));
        a->SetInteger("n", c.value);
        Step();
        EXPECT_EQ(a->IsInState("b"), c.moves);
        EXPECT_EQ(a->GetInteger("n"), c.value);  // integers are not consumed
        // Removed at once so that the animators of earlier cases do not run along in the next one.
        Object::DestroyImmediate(a->gameObject());
    }
}

TEST_F(AnimatorTest, AOneShotClipLeavesByItsExitAtItsEnd) {
    Animator* a = Spawn(Controller(kController));
    a->SetTrigger("attack");
    Step();
    ASSERT_TRUE(a->IsInState("attack"));
    StepSeconds(0.4f);
    EXPECT_TRUE(a->IsInState("attack"));
    // 0.4 s of a 0.5 s clip is 0.8. The tolerance of 0.05 stands for 0.025 s, which is more than
    // one frame of 1/60 s.
    EXPECT_NEAR(a->normalizedTime(), 0.8f, 0.05f);
    // The total of 0.55 s passes the clip's end at 0.5 s, so the exit transition is taken without
    // a trigger.
    StepSeconds(0.15f);
    EXPECT_TRUE(a->IsInState("idle"));
}

TEST_F(AnimatorTest, AnyStateTransitionsComeFirstInAuthoredOrder) {
    Animator* a = Spawn(Controller(kController));
    // The triggers are set in the reverse of the expected priority, so a rule of "first set wins"
    // would fail the test.
    a->SetTrigger("run");
    a->SetTrigger("skill");
    a->SetTrigger("attack");
    Step();
    EXPECT_TRUE(a->IsInState("attack"));  // before "skill" and before idle's own "run"
    // The losing triggers are not consumed and can still fire in later frames.
    EXPECT_TRUE(a->IsTriggerSet("skill"));
    EXPECT_TRUE(a->IsTriggerSet("run"));
}

TEST_F(AnimatorTest, AnAnyStateTransitionReentersTheCurrentStateOnlyWhenAllowed) {
    for (bool allowed : {false, true}) {
        SCOPED_TRACE(allowed ? "allowed" : "not allowed");
        std::string text = std::string(R"({"parameters": [{"name": "hit"}], "defaultState": "idle",
          "states": [{"name": "idle"}, {"name": "hit", "clip": {"length": 5}}],
          "anyStateTransitions": [{"destination": "hit", "canTransitionToSelf": )") +
                           (allowed ? "true" : "false") + R"(, "conditions": [{"parameter": "hit"}]}]})";
        // The clip of "hit" lasts 5 s, far longer than the three frames stepped, so its end plays
        // no part in the result.
        Animator* a = Spawn(Controller(text), allowed ? "Allowed" : "NotAllowed");
        auto& r = rec();
        a->SetTrigger("hit");
        Step();
        a->SetTrigger("hit");
        // The second frame would expose a further re-entry if the trigger were not consumed by the
        // first.
        Step(2);
        EXPECT_TRUE(a->IsInState("hit"));
        // The animator of the first pass is still alive during the second, so the count is
        // narrowed to one object by name.
        EXPECT_EQ(r.Count(AnimatorRecordKind::StateEntered, "hit", a->gameObject()->name()), allowed ? 2 : 1);
        // A refused re-entry leaves the trigger waiting, while an accepted one uses it up.
        EXPECT_EQ(a->IsTriggerSet("hit"), !allowed);
    }
}

TEST_F(AnimatorTest, TheIntegerPicksTheClipOfAStateWhenItIsEntered) {
    Animator* a = Spawn(Controller(kController));
    auto* text = a->gameObject()->AddComponent<PawWithText>();
    // Set before the trigger, because the clip is picked at the moment the state is entered.
    a->SetInteger("skillIndex", 1);
    a->SetTrigger("skill");
    Step();
    ASSERT_TRUE(a->IsInState("skill"));
    a->SetInteger("skillIndex", 0);  // too late for this play
    // 0.2 s lies past the event at 0.1 s and before the clip's end at 0.3 s, so exactly one call
    // is due. Its text tells which variant played.
    StepSeconds(0.2f);
    EXPECT_EQ(text->calls, std::vector<std::string>{"skill1"});
}

// A loop of 0.1 s with its event in the middle, so a whole number of loops gives the same number
// of events and small timing errors at the seam do not matter. The loop flag is left out, which
// means looping.
const char* kLooping = R"({"parameters": [], "defaultState": "loop",
  "states": [{"name": "loop", "clip": {"length": 0.1, "events": [{"time": 0.05, "functionName": "Paw", "stringParameter": "paw"}]}}]})";

TEST_F(AnimatorTest, EventsFireOncePerLoopOnEveryComponentWithTheMethod) {
    Animator* a = Spawn(Controller(kLooping));
    auto* text = a->gameObject()->AddComponent<PawWithText>();
    auto* plain = a->gameObject()->AddComponent<PawPlain>();
    StepSeconds(1.f - 1.f / 120.f);  // 10 loops less half a frame
    // The events fall at 0.05, 0.15 and so on up to 0.95 s, which makes ten within the stepped
    // time.
    EXPECT_EQ(text->calls.size(), 10u);
    EXPECT_EQ(plain->calls, 10);
    for (auto& t : text->calls) EXPECT_EQ(t, "paw");
}

TEST_F(AnimatorTest, OneStepThreeClipsLongFiresTheEventThreeTimes) {
    Animator* a = Spawn(Controller(kLooping));
    auto* text = a->gameObject()->AddComponent<PawWithText>();
    auto* plain = a->gameObject()->AddComponent<PawPlain>();
    auto& r = rec();
    // A single step of 0.3 s covers three loops. The events at 0.05, 0.15 and 0.25 s must all fire
    // in it and not merge into one.
    eng().Step(0.3f);
    EXPECT_EQ(text->calls.size(), 3u);
    EXPECT_EQ(plain->calls, 3);
    EXPECT_EQ(r.Count(AnimatorRecordKind::EventFired, "Paw"), 3);
    for (auto& e : r.Of(AnimatorRecordKind::EventFired)) {
        EXPECT_EQ(e.frame, Time::frameCount());
        EXPECT_EQ(e.text, "paw");
    }
    // The normalized time counts finished loops instead of wrapping: 0.3 / 0.1 = 3.
    EXPECT_NEAR(a->normalizedTime(), 3.f, 1e-3f);
}

TEST_F(AnimatorTest, AnEventAtTheEndOfAOneShotClipFiresOnce) {
    Animator* a = Spawn(Controller(R"({"defaultState": "shot", "states": [{"name": "shot",
      "clip": {"length": 0.2, "loop": false, "events": [{"time": 0.2, "functionName": "Paw"}, {"time": 0, "functionName": "Paw"}]}}]})"));
    // Added after activation and still expected to get the event at time 0, so that event fires in
    // the first step and not on entering the state.
    auto* plain = a->gameObject()->AddComponent<PawPlain>();
    StepSeconds(1.f);
    // One call comes from time 0 and one from the clip's end at 0.2 s. Stepping a full second
    // would reveal any repeat after the end.
    EXPECT_EQ(plain->calls, 2);
    EXPECT_TRUE(a->IsInState("shot"));
    // The state has no exit, so it stays current while its time runs on past 1.
    EXPECT_GT(a->normalizedTime(), 1.f);
}

TEST_F(AnimatorTest, AnEventThatHidesTheObjectStopsTheRestOfTheStep) {
    Animator* a = Spawn(Controller(R"({"defaultState": "s", "states": [{"name": "s",
      "clip": {"length": 0.1, "events": [{"time": 0.01, "functionName": "Hide"}, {"time": 0.02, "functionName": "Paw"}]}}]})"));
    auto* hide = a->gameObject()->AddComponent<HideOnEvent>();
    auto* plain = a->gameObject()->AddComponent<PawPlain>();
    // The step spans three loops. Hide fires at 0.01 s of the first one and must cancel both the
    // Paw at 0.02 s and the two loops that would follow, where Hide would be called again.
    eng().Step(0.3f);
    EXPECT_EQ(hide->calls, 1);
    EXPECT_EQ(plain->calls, 0);
    EXPECT_FALSE(a->isPlaying());
}

TEST_F(AnimatorTest, ReactivationStartsOverInTheDefaultStateWithDefaultParameters) {
    Animator* a = Spawn(Controller(kController));
    auto* plain = a->gameObject()->AddComponent<PawPlain>();
    a->SetInteger("skillIndex", 1);
    a->SetTrigger("run");
    Step();
    ASSERT_TRUE(a->IsInState("run"));
    // This trigger is left waiting on purpose. The "run" state does lead to "jump", so a state or
    // trigger that outlived the hiding would show below.
    a->SetTrigger("jump");
    a->gameObject()->SetActive(false);
    EXPECT_FALSE(a->isPlaying());
    Step(10);
    a->gameObject()->SetActive(true);
    // Checked with no step in between, so the reset has to happen during activation itself.
    EXPECT_TRUE(a->IsInState("idle"));
    EXPECT_FLOAT_EQ(a->normalizedTime(), 0.f);
    // The value was 1 before hiding, so 0 shows that the authored default is back.
    EXPECT_EQ(a->GetInteger("skillIndex"), 0);
    EXPECT_FALSE(a->IsTriggerSet("jump"));
    EXPECT_EQ(plain->calls, 0);
}

TEST_F(AnimatorTest, ATimeScaleOfZeroHoldsTheAnimator) {
    Animator* a = Spawn(Controller(kLooping));
    auto* plain = a->gameObject()->AddComponent<PawPlain>();
    auto* c = Controller(kController);
    Animator* b = Spawn(c, "Other");
    // Two frames of 1/60 s reach about 0.033 s, short of the event at 0.05 s. Any Paw call seen
    // later would therefore come from the frozen frames.
    Step(2);
    float before = a->clipTime();
    Time::SetTimeScale(0.f);
    b->SetTrigger("run");
    // Thirty frames would cover several loops at normal speed. The trigger set on the second
    // animator must wait as well, and the first frame after the scale returns to 1 takes it.
    Step(30);
    EXPECT_FLOAT_EQ(a->clipTime(), before);
    EXPECT_EQ(plain->calls, 0);
    EXPECT_TRUE(b->IsInState("idle"));
    Time::SetTimeScale(1.f);
    Step();
    EXPECT_TRUE(b->IsInState("run"));
}

TEST_F(AnimatorTest, TracksPoseNamedChildrenOnlyOnTheirKeyedChannels) {
    // The tangents equal the slope between the keys, so both curves are straight lines. The track
    // for "Missing" names a child that is never made, and the other tracks must play regardless.
    Animator* a = Spawn(Controller(R"({"defaultState": "bob", "states": [{"name": "bob", "clip": {"length": 1, "loop": false,
      "tracks": [
        {"path": "Body", "property": "LocalPosition",
         "y": {"keys": [{"time": 0, "value": 0, "inTangent": 1, "outTangent": 1}, {"time": 1, "value": 1, "inTangent": 1, "outTangent": 1}]}},
        {"path": "Body/Tail", "property": "LocalRotation",
         "z": {"keys": [{"time": 0, "value": 0, "inTangent": 90, "outTangent": 90}, {"time": 1, "value": 90, "inTangent": 90, "outTangent": 90}]}},
        {"path": "Missing", "property": "LocalScale", "x": {"keys": [{"time": 0, "value": 2}]}}]}}]})"));
    GameObject* body = GameObject::Create("Body");
    body->transform()->SetParent(a->transform(), false);
    // The nonzero x and z show whether a track with keys on y alone leaves the other two channels
    // untouched.
    body->transform()->SetLocalPosition({3, 0, 4});
    GameObject* tail = GameObject::Create("Tail");
    tail->transform()->SetParent(body->transform(), false);
    // Rebind: the children came after the state was entered.
    a->gameObject()->SetActive(false);
    a->gameObject()->SetActive(true);
    StepSeconds(0.5f);
    Vector3 p = body->transform()->localPosition();
    // Halfway through the 1 s clip y is 0.5, and the tail's rotation below is half of 90 degrees.
    // The tolerances leave room for about one frame of error.
    EXPECT_NEAR(p.y, 0.5f, 0.02f);
    EXPECT_FLOAT_EQ(p.x, 3.f);
    EXPECT_FLOAT_EQ(p.z, 4.f);
    EXPECT_NEAR(tail->transform()->localEulerAngles().z, 45.f, 1.5f);
    StepSeconds(1.f);  // held at the end of a one-shot clip
    // After 1.5 s in total the last key is held, so the value no longer depends on frame timing
    // and the tolerance can be tighter.
    EXPECT_NEAR(body->transform()->localPosition().y, 1.f, 1e-4f);
}

TEST_F(AnimatorTest, BrokenReferencesAreLoggedAndDropped) {
    Animator* a = Spawn(Controller(R"({"parameters": [{"name": "go"}], "defaultState": "nowhere",
      "states": [{"name": "a", "transitions": [{"destination": "b", "conditions": [{"parameter": "missing"}]},
                                              {"destination": "ghost"}, {"destination": "b", "conditions": [{"parameter": "go", "mode": "Equals"}]}]},
                 {"name": "b"}]})"));
    EXPECT_TRUE(log().Contains("AnimatorController 'TestController': defaultState: no state 'nowhere'; the first state is used"));
    EXPECT_TRUE(log().Contains(
        "AnimatorController 'TestController': states[0].transitions[0]: no parameter 'missing'; the transition is dropped"));
    EXPECT_TRUE(log().Contains("AnimatorController 'TestController': states[0].transitions[1]: no state 'ghost'; the transition is dropped"));
    // The parameter "go" is declared without a type and is therefore a trigger, which Equals
    // cannot compare.
    EXPECT_TRUE(log().ContainsSubstring("states[0].transitions[2]: condition mode Equals does not fit parameter 'go'"));
    // The default state "nowhere" does not exist, so the first listed state is played instead.
    EXPECT_TRUE(a->IsInState("a"));
    // The trigger itself is valid, but all three transitions out of "a" were dropped, so setting
    // it must lead nowhere.
    a->SetTrigger("go");
    a->SetTrigger("nothing");
    a->SetTrigger("nothing");
    Step(3);
    EXPECT_TRUE(a->IsInState("a"));
    // The unknown name was set twice, yet it is logged once, which keeps a call made every frame
    // from flooding the log.
    EXPECT_EQ(log().Count("Animator on 'Cat': parameter 'nothing' does not exist"), 1);
}

TEST_F(AnimatorTest, WithoutAControllerNothingPlays) {
    GameObject* go = GameObject::Create("Empty");
    Animator* a = go->AddComponent<Animator>();
    // Setting a trigger with no controller must be harmless, and no state may appear afterwards.
    a->SetTrigger("run");
    Step(2);
    EXPECT_FALSE(a->isPlaying());
    EXPECT_EQ(a->currentStateName(), "");
}

}  // namespace

namespace {

TEST_F(AnimatorTest, AClipOfLengthZeroFiresItsEventsOnce) {
    Animator* a = Spawn(Controller(R"({"defaultState": "blink", "states": [{"name": "blink",
      "clip": {"length": 0, "loop": true, "events": [{"time": 0, "functionName": "Paw"}]}}]})"));
    auto* plain = a->gameObject()->AddComponent<PawPlain>();
    Step(10);
    // A clip without length cannot be looped by dividing time by length. Despite the loop flag it
    // counts as finished, at normalized time 1, and ten frames must not repeat its event.
    EXPECT_EQ(plain->calls, 1);
    EXPECT_FLOAT_EQ(a->normalizedTime(), 1.f);
}

}  // namespace

namespace {

TEST_F(AnimatorTest, EventsPassedInOneStepFireInTimeOrder) {
    Animator* a = Spawn(Controller(R"({"defaultState": "s", "states": [{"name": "s", "clip": {"length": 1, "events": [
        {"time": 0.3, "functionName": "Paw", "stringParameter": "third"},
        {"time": 0.1, "functionName": "Paw", "stringParameter": "first"},
        {"time": 0.2, "functionName": "Paw", "stringParameter": "second"}]}}]})"));
    auto* text = a->gameObject()->AddComponent<PawWithText>();
    // One step passes 0.1, 0.2 and 0.3 s together. The clip lists the events as third, first,
    // second, so firing them in authored order would fail.
    eng().Step(0.32f);
    EXPECT_EQ(text->calls, (std::vector<std::string>{"first", "second", "third"}));
}

}  // namespace

// A model's animator under its owner's root: an event none of the animator's own components
// takes goes to the nearest ancestor that has it; one the animator's object takes stays there.
TEST_F(AnimatorTest, EventGoesToTheAnimatorsObjectElseTheNearestAncestorWithTheMethod) {
    // The flags say which objects carry a receiver, and the numbers say where the single event
    // must land. With receivers on all three objects only the animator's own is called, so the
    // search stops at the first object that has the method.
    struct Case {
        const char* name;
        bool onSelf, onParent, onGrandparent;
        int self, parent, grandparent;
        bool warned;
    };
    const Case cases[] = {
        {"on the animator's object", true, true, true, 1, 0, 0, false},
        {"on its parent only", false, true, true, 0, 1, 0, false},
        {"on the grandparent only", false, false, true, 0, 0, 1, false},
        {"on neither", false, false, false, 0, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* root = GameObject::Create("Root");
        GameObject* mid = GameObject::Create("Mid");
        mid->transform()->SetParent(root->transform(), false);
        Animator* a = Spawn(Controller(kLooping), "Form");
        a->transform()->SetParent(mid->transform(), false);
        PawPlain* self = c.onSelf ? a->gameObject()->AddComponent<PawPlain>() : nullptr;
        PawPlain* parent = c.onParent ? mid->AddComponent<PawPlain>() : nullptr;
        PawPlain* grand = c.onGrandparent ? root->AddComponent<PawPlain>() : nullptr;
        // Empties the log so that the warning checked below can only come from this case.
        log().Clear();
        StepSeconds(0.1f);  // one loop: one event
        EXPECT_EQ(self ? self->calls : 0, c.self);
        EXPECT_EQ(parent ? parent->calls : 0, c.parent);
        EXPECT_EQ(grand ? grand->calls : 0, c.grandparent);
        EXPECT_EQ(log().ContainsSubstring("has no receiver"), c.warned);
        // The other two objects hang below this root, so the case's animator does not go on firing
        // events, or logging warnings, during the next case.
        Object::DestroyImmediate(root);
    }
}
