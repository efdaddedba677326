/*
 * Runs tweens and sequences frame by frame inside a test engine and checks the values they write,
 * the order of their callbacks and when they end. Many tests animate the fixture's value through
 * its Linear helper and record callbacks as strings in events, so one comparison covers both order
 * and count. Tweens belong to the current engine and advance as the fixture steps frames.
 * Callbacks often capture locals by reference, so those tweens must have ended before the locals
 * go out of scope if more frames are to run.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/Tweens.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class CurveHolder : public Behaviour {
public:
    // Starts as a straight line, so a test can tell whether an authored curve really replaced it.
    AnimationCurve curve = AnimationCurve::Linear(0.f, 0.f, 1.f, 1.f);
    void VisitFields(FieldVisitor& v) override {
        Behaviour::VisitFields(v);
        v.Field("curve", curve);
    }
};
// Content names the component by this string, so it must match the "type" in the JSON of the
// authored curve test.
ENGINE_REGISTER_TYPE(CurveHolder, Behaviour, "Tests.Tween.CurveHolder");

// Frames are 1/60 s; tween times below are whole frames where it matters.
class TweensTest : public testing_support::EngineTest {
protected:
    float value = 0.f;
    std::vector<std::string> events;
    // Tweens the fixture's value to an absolute end. Linear easing makes the expected values
    // simple fractions: 30 of 60 frames towards 6 gives 3.
    Tween Linear(float end, float seconds) {
        return Tweens::To([this] { return value; }, [this](float v) { value = v; }, end, seconds).SetEase(Ease::Linear);
    }
    // Returns a callback that appends its own copy of the text to events.
    std::function<void()> Note(std::string what) {
        return [this, what] { events.push_back(what); };
    }
};

// The last of the 60 frames still raises an update, then complete comes before kill, each once.
// The five extra frames show that a finished tween is no longer updated.
TEST_F(TweensTest, ValueTweenMovesEachFrameAndCompletesOnceAtItsEnd) {
    int updates = 0;
    Tween t = Linear(6.f, 1.f).OnUpdate([&] { ++updates; }).OnComplete(Note("complete")).OnKill(Note("kill"));
    Step(30);
    EXPECT_NEAR(value, 3.f, 1e-3f);
    EXPECT_TRUE(t.IsActive());
    Step(30);
    EXPECT_FLOAT_EQ(value, 6.f);
    EXPECT_EQ(updates, 60);
    EXPECT_EQ(events, (std::vector<std::string>{"complete", "kill"}));
    EXPECT_FALSE(t.IsActive());
    Step(5);
    EXPECT_EQ(updates, 60);
}

// Each case stops the tween after 15 of 60 frames, when value is 1 of 4. A plain kill leaves it
// there and notes only "kill"; with complete it jumps to exactly 4 and notes "complete" first.
TEST_F(TweensTest, KillByIdOrHandleCompletesOnlyWhenAsked) {
    struct Case {
        const char* how;
        bool complete;
        float expected;
        std::vector<std::string> events;
    } cases[] = {
        {"string id", false, 1.f, {"kill"}},
        {"string id", true, 4.f, {"complete", "kill"}},
        {"int id", false, 1.f, {"kill"}},
        {"int id", true, 4.f, {"complete", "kill"}},
        {"handle", false, 1.f, {"kill"}},
        {"handle", true, 4.f, {"complete", "kill"}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(c.how) + (c.complete ? " complete" : ""));
        value = 0.f;
        events.clear();
        Tween t = Linear(4.f, 1.f).OnComplete(Note("complete")).OnKill(Note("kill"));
        // Other ids of each kind survive.
        float other = 0.f;
        auto setOther = [&](float v) { other = v; };
        // "coin" against "coins", and 70 against 7, would catch a match on part of an id.
        Tweens::To([&] { return other; }, setOther, 1.f, 1.f).SetId("coin");
        Tweens::To([&] { return other; }, setOther, 1.f, 1.f).SetId(70);
        const std::string how = c.how;
        if (how == "string id") {
            t.SetId("coins");
        } else if (how == "int id") {
            t.SetId(7);
        }
        Step(15);
        if (how == "string id") {
            EXPECT_EQ(Tweens::Kill("coins", c.complete), 1);
        } else if (how == "int id") {
            EXPECT_EQ(Tweens::Kill(7, c.complete), 1);
        } else {
            t.Kill(c.complete);
        }
        EXPECT_TRUE(Tweens::IsTweening("coin"));
        EXPECT_TRUE(Tweens::IsTweening(70));
        EXPECT_EQ(events, c.events);
        float after = value;
        Step(5);
        EXPECT_EQ(events, c.events);
        // The bystander tweens hold references to other, which goes out of scope with this pass of
        // the loop.
        Tweens::KillAll();
        EXPECT_NEAR(after, c.expected, c.complete ? 0.f : 1e-3f);
    }
}

TEST_F(TweensTest, KillAndQueryByTarget) {
    auto* go = GameObject::Create("coin");
    // Scale and LocalMove take the transform as their target without being told. The third tween
    // is aimed at the game object, which counts as a different target, so killing by transform
    // ends two and leaves it.
    Tween s = Tweens::Scale(go->transform(), 2.f, 1.f).OnComplete(Note("scale done"));
    Tween m = Tweens::LocalMove(go->transform(), Vector3{1, 0, 0}, 1.f);
    Tween other = Linear(1.f, 1.f).SetTarget(go);
    EXPECT_TRUE(Tweens::IsTweening(go->transform()));
    EXPECT_EQ(Tweens::Kill(go->transform()), 2);
    EXPECT_FALSE(Tweens::IsTweening(go->transform()));
    EXPECT_TRUE(Tweens::IsTweening(go));
    EXPECT_FALSE(s.IsActive());
    EXPECT_TRUE(other.IsActive());
    Step(2);
    EXPECT_TRUE(events.empty());
    // No frame ran before the kill, so the scale never left its starting value.
    EXPECT_EQ(go->transform()->localScale(), Vector3::one());
}

TEST_F(TweensTest, UnscaledTweensRunAtTimeScaleZeroWhileScaledOnesHold) {
    float scaled = 0.f, unscaled = 0.f;
    bool scaledCall = false, unscaledCall = false;
    Tweens::To([&] { return scaled; }, [&](float v) { scaled = v; }, 1.f, 0.5f).SetEase(Ease::Linear);
    Tweens::To([&] { return unscaled; }, [&](float v) { unscaled = v; }, 1.f, 0.5f).SetEase(Ease::Linear).SetUpdate(true);
    Tweens::DelayedCall(0.25f, [&] { scaledCall = true; }).SetUpdate(false);
    Tweens::DelayedCall(0.25f, [&] { unscaledCall = true; });  // unscaled unless told otherwise
    Linear(1.f, 0.1f).SetDelay(0.2f);                            // a scaled delay holds too
    Time::SetTimeScale(0.f);
    // A full second of unscaled time finishes the unscaled tween and call, while the scaled ones,
    // including the one still in its delay, stay at their start.
    Step(60);
    EXPECT_EQ(scaled, 0.f);
    EXPECT_FLOAT_EQ(unscaled, 1.f);
    EXPECT_FALSE(scaledCall);
    EXPECT_TRUE(unscaledCall);
    EXPECT_EQ(value, 0.f);
    Time::SetTimeScale(2.f);
    // 15 frames at scale 2 give 15 / 60 * 2 = 0.5 s: just enough for the 0.5 s tween, and more
    // than the 0.25 s call and the 0.2 s delay plus 0.1 s tween need.
    Step(15);  // 0.5 s of scaled time
    EXPECT_FLOAT_EQ(scaled, 1.f);
    EXPECT_TRUE(scaledCall);
    EXPECT_FLOAT_EQ(value, 1.f);
}

// The start value is read when the delay ends, not when the tween is made. The delay is 30 frames,
// so after 45 the tween is halfway from 2 to 3, at 2.5; a start of 1 read at creation would give
// 2.
TEST_F(TweensTest, DelayHoldsTheStartValueUntilItEnds) {
    value = 1.f;
    Tween t = Linear(3.f, 0.5f).SetDelay(0.5f).OnStart(Note("start"));
    Step(20);
    value = 2.f;  // changed during the delay: the tween starts from here
    Step(5);
    EXPECT_EQ(value, 2.f);
    EXPECT_TRUE(events.empty());
    Step(20);
    EXPECT_EQ(events, (std::vector<std::string>{"start"}));
    EXPECT_NEAR(value, 2.5f, 0.02f);
    Step(20);
    EXPECT_FLOAT_EQ(value, 3.f);
}

TEST_F(TweensTest, LoopsRestartAndYoyo) {
    struct Case {
        LoopType type;
        int loops;
        // value at 0.25 s steps: after 15, 30, ..., 120 frames (loops of 0.5 s from 0 to 1)
        std::vector<float> samples;
        int stepCompletes;
    } cases[] = {
        {LoopType::Restart, 2, {0.5f, 0.f, 0.5f, 1.f, 1.f, 1.f, 1.f, 1.f}, 2},
        {LoopType::Yoyo, 2, {0.5f, 1.f, 0.5f, 0.f, 0.f, 0.f, 0.f, 0.f}, 2},
        {LoopType::Yoyo, 3, {0.5f, 1.f, 0.5f, 0.f, 0.5f, 1.f, 1.f, 1.f}, 3},
        {LoopType::Yoyo, -1, {0.5f, 1.f, 0.5f, 0.f, 0.5f, 1.f, 0.5f, 0.f}, 4},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(EnumName(c.type)) + " x" + std::to_string(c.loops));
        value = 0.f;
        int steps = 0, completes = 0;
        Linear(1.f, 0.5f).SetLoops(c.loops, c.type).OnStepComplete([&] { ++steps; }).OnComplete([&] { ++completes; });
        std::vector<float> got;
        for (int i = 0; i < 8; ++i) {
            Step(15);
            got.push_back(value);
        }
        for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.samples[i], 0.02f) << "sample " << i;
        EXPECT_EQ(steps, c.stepCompletes);
        // An endless tween raises step completes, four in these two seconds, but no complete.
        EXPECT_EQ(completes, c.loops < 0 ? 0 : 1);
        // The endless case would otherwise keep running, with callbacks that refer to counters of
        // a finished pass.
        Tweens::KillAll();
    }
}

TEST_F(TweensTest, SequenceTimingTable) {
    float a = 0.f, b = 0.f, c = 0.f;
    auto tw = [](float& v, float end, float seconds) {
        return Tweens::To([&v] { return v; }, [&v](float x) { v = x; }, end, seconds).SetEase(Ease::Linear);
    };
    // Built as a: 0-1 s, b joined with a: 0-0.5 s, an interval 1-1.5 s, a callback at 1.5,
    // c: 1.5-2 s, a callback inserted at 0.25 s; then everything 0.5 s later by the prepended
    // interval. Samples stay off the boundaries.
    Sequence seq = Tweens::NewSequence()
                       .Append(tw(a, 1.f, 1.f))
                       .Join(tw(b, 1.f, 0.5f))
                       .AppendInterval(0.5f)
                       .AppendCallback(Note("callback"))
                       .Append(tw(c, 2.f, 0.5f).OnStart(Note("c start")).OnComplete(Note("c complete")))
                       .InsertCallback(0.25f, Note("inserted"))
                       .PrependInterval(0.5f)
                       .OnComplete(Note("sequence complete"));
    // 0.5 prepended + 1 for a + 0.5 interval + 0.5 for c. The joined b adds nothing, as it runs
    // beside a.
    EXPECT_FLOAT_EQ(seq.Duration(), 2.5f);
    struct Sample {
        int frame;  // since the start
        float a, b, c;
        size_t events;
    } samples[] = {
        {15, 0.f, 0.f, 0.f, 0},        {40, 0.1667f, 0.333f, 0.f, 0}, {50, 0.333f, 0.667f, 0.f, 1},
        {80, 0.833f, 1.f, 0.f, 1},     {100, 1.f, 1.f, 0.f, 1},       {125, 1.f, 1.f, 0.333f, 3},
        {140, 1.f, 1.f, 1.333f, 3},    {152, 1.f, 1.f, 2.f, 5},       {170, 1.f, 1.f, 2.f, 5},
    };
    int frame = 0;
    for (auto& s : samples) {
        // Sample frames count from the start, so only the difference is stepped; the table has to
        // stay in rising order.
        Step(s.frame - frame);
        frame = s.frame;
        SCOPED_TRACE(frame);
        EXPECT_NEAR(a, s.a, 0.02f);
        EXPECT_NEAR(b, s.b, 0.02f);
        EXPECT_NEAR(c, s.c, 0.05f);
        EXPECT_EQ(events.size(), s.events);
    }
    // "callback" and "c start" fall at the same moment, and the order in which they were appended
    // decides.
    EXPECT_EQ(events, (std::vector<std::string>{"inserted", "callback", "c start", "c complete", "sequence complete"}));
    EXPECT_FALSE(seq.IsActive());
}

// Both fades are built while alpha is 0. The second must read its start only when reached, at 1; a
// start taken at build time would leave it going from 0 to 0, and the 0.5 at frame 45 would fail.
TEST_F(TweensTest, SequenceOfTwoFadesOnOneValueTakesEachStartWhenReached) {
    float alpha = 0.f;
    auto fade = [&](float end) {
        return Tweens::To([&] { return alpha; }, [&](float v) { alpha = v; }, end, 0.5f).SetEase(Ease::Linear);
    };
    Tweens::NewSequence().Append(fade(1.f)).Append(fade(0.f)).SetLoops(2, LoopType::Restart).OnComplete(Note("done"));
    Step(30);
    EXPECT_FLOAT_EQ(alpha, 1.f);
    Step(15);
    EXPECT_NEAR(alpha, 0.5f, 0.02f);
    Step(30);  // second loop, a quarter in: back from the start
    EXPECT_NEAR(alpha, 0.5f, 0.02f);
    Step(45);
    EXPECT_FLOAT_EQ(alpha, 0.f);
    EXPECT_EQ(events, (std::vector<std::string>{"done"}));
}

// Once appended, a tween is no longer found by its own id and moves only with its sequence. Adding
// it to a second sequence, or adding to one that has started, is refused with a log message.
TEST_F(TweensTest, NestedTweensBelongToTheirSequence) {
    Tween inner = Linear(1.f, 1.f).SetId("inner");
    Sequence seq = Tweens::NewSequence().Append(inner).SetId("seq");
    EXPECT_FALSE(Tweens::IsTweening("inner"));
    EXPECT_EQ(Tweens::Kill("inner"), 0);
    Step(30);
    EXPECT_NEAR(value, 0.5f, 0.02f);
    Tweens::NewSequence().Append(inner);  // already nested: refused
    EXPECT_TRUE(log().ContainsSubstring("only a fresh tween can be added"));
    seq.Append(Linear(2.f, 1.f));  // started: refused
    EXPECT_TRUE(log().ContainsSubstring("cannot add to a sequence that has started"));
    EXPECT_EQ(Tweens::Kill("seq", true), 1);
    // Completing ends at 1, the end of the inner tween. Had the late tween been accepted, the end
    // would be 2.
    EXPECT_FLOAT_EQ(value, 1.f);
}

TEST_F(TweensTest, CurveAsEase) {
    // This SetEase replaces the linear ease set by the helper; a quarter of the way the curve
    // gives 0.15625 instead of 0.25.
    Linear(1.f, 1.f).SetEase(AnimationCurve::EaseInOut(0.f, 0.f, 1.f, 1.f));
    Step(15);
    EXPECT_NEAR(value, 0.15625f, 0.01f);
    Step(45);
    EXPECT_FLOAT_EQ(value, 1.f);
}

TEST_F(TweensTest, AuthoredCurveIsReadFromContentAndCopiedWithItsObject) {
    // The keys are out of time order and carry no tangents, so reading has to sort them and fill
    // in flat ones.
    auto* go = LoadOne(R"({"objects": [{"name": "Anim", "components": [{"type": "Tests.Tween.CurveHolder",
        "curve": {"keys": [{"time": 1, "value": 1}, {"time": 0, "value": 0}]}}]}]})");
    auto* holder = go->GetComponent<CurveHolder>();
    ASSERT_EQ(holder->curve.length(), 2u);
    EXPECT_NEAR(holder->curve.Evaluate(0.25f), 0.15625f, 1e-5f);  // flat tangents: ease in and out
    auto* copy = GameObject::Instantiate(go);
    // The holder's default line would give 0.75 here, so 0.84375 proves that the copy received the
    // authored keys.
    EXPECT_NEAR(copy->GetComponent<CurveHolder>()->curve.Evaluate(0.75f), 0.84375f, 1e-5f);
}

TEST_F(TweensTest, IntegerVectorAndColourTweens) {
    int coins = 10;
    Vector2 v2;
    Color col = Color::black();
    // Integers are compared exactly: halfway from 10 to 20 must be 15.
    Tweens::To([&] { return coins; }, [&](int c) { coins = c; }, 20, 1.f).SetEase(Ease::Linear);
    Tweens::To([&] { return v2; }, [&](Vector2 v) { v2 = v; }, Vector2{2, 4}, 1.f).SetEase(Ease::Linear);
    Tweens::To([&] { return col; }, [&](Color c) { col = c; }, Color::white(), 1.f).SetEase(Ease::Linear);
    float loading = -1.f;
    // Value has no getter; its start of 0 is passed in, so the -1 in loading plays no part in the
    // result.
    Tweens::Value(0.f, 100.f, 1.f, [&](float v) { loading = v; }).SetEase(Ease::Linear);
    Step(30);
    EXPECT_EQ(coins, 15);
    EXPECT_NEAR(v2.x, 1.f, 0.02f);
    EXPECT_NEAR(col.g, 0.5f, 0.02f);
    EXPECT_NEAR(loading, 50.f, 0.5f);
    Step(30);
    EXPECT_EQ(coins, 20);
    EXPECT_EQ(v2, (Vector2{2, 4}));
    EXPECT_FLOAT_EQ(col.r, 1.f);
    EXPECT_FLOAT_EQ(loading, 100.f);
}

TEST_F(TweensTest, TransformMovesScalesAndRotations) {
    auto* parent = GameObject::Create("parent");
    parent->transform()->SetPosition({10, 0, 0});
    auto* child = GameObject::Create("child");
    child->transform()->SetParent(parent->transform(), false);
    auto* grower = GameObject::Create("grower");
    auto* spinner = GameObject::Create("spinner");
    auto* turner = GameObject::Create("turner");

    // Move works in world space. The parent stands at x = 10, so the child's world position ends
    // at (0, 5, 0) and not at an offset from the parent.
    Tweens::Move(child->transform(), {0, 5, 0}, 0.5f);
    Tweens::Scale(grower->transform(), 3.f, 0.5f).SetEase(Ease::OutBack);
    // 360 degrees is the same orientation as the start, so the turn has to be added by angle;
    // heading for a target orientation would not move at all. A quarter of the second gives 90
    // degrees.
    Tweens::LocalRotate(spinner->transform(), {0, 360, 0}, 1.f, RotateMode::LocalAxisAdd).SetEase(Ease::Linear).SetLoops(-1);
    Tweens::Rotate(turner->transform(), {0, 90, 0}, 0.5f);
    Step(15);
    // A quarter turn about the local up axis after a quarter of the loop.
    EXPECT_NEAR(Quaternion::Angle(spinner->transform()->localRotation(), Quaternion::Euler(0, 90, 0)), 0.f, 0.5f);
    Step(15);
    EXPECT_EQ(child->transform()->position(), (Vector3{0, 5, 0}));
    EXPECT_EQ(grower->transform()->localScale(), Vector3::one() * 3.f);
    EXPECT_NEAR(Quaternion::Angle(turner->transform()->rotation(), Quaternion::Euler(0, 90, 0)), 0.f, 0.1f);
    EXPECT_NEAR(Quaternion::Angle(spinner->transform()->localRotation(), Quaternion::Euler(0, 180, 0)), 0.f, 0.5f);
    Step(60);  // a full loop later it is back where it was
    EXPECT_NEAR(Quaternion::Angle(spinner->transform()->localRotation(), Quaternion::Euler(0, 180, 0)), 0.f, 0.5f);
    EXPECT_TRUE(Tweens::IsTweening(spinner->transform()));
}

// An inactive target goes on being tweened. A destroyed one ends its tween within the next frame,
// and neither complete nor kill is raised.
TEST_F(TweensTest, KeepsRunningOnAnInactiveTargetAndEndsQuietlyWhenItIsDestroyed) {
    auto* go = GameObject::Create("popup");
    Tween t = Tweens::Scale(go->transform(), 0.f, 1.f).OnComplete(Note("complete")).OnKill(Note("kill"));
    go->SetActive(false);
    Step(30);
    EXPECT_LT(go->transform()->localScale().x, 1.f);
    EXPECT_TRUE(t.IsActive());
    Object::Destroy(go);
    Step(1);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
    Step(60);
    EXPECT_TRUE(events.empty());
}

TEST_F(TweensTest, TargetDestroyedByAnEarlierCallbackInTheSameFrameIsNotTouched) {
    auto* go = GameObject::Create("target");
    // The setter would write through freed memory if it ran after the destroy.
    struct Holder : Behaviour {
        int hits = 0;
    };
    auto* h = go->AddComponent<Holder>();
    // The reference tests false once the object is destroyed, so the callback, which runs again in
    // later frames, destroys only once.
    Ref<GameObject> ref(go);
    // Created first, and so updated before the tween below, whose target has to be noticed as gone
    // within that same frame.
    Linear(1.f, 1.f).OnUpdate([ref] {
        if (ref) Object::DestroyImmediate(ref.Get());
    });
    Tweens::To([h] { return 0.f; }, [h](float) { ++h->hits; }, 1.f, 1.f).SetTarget(h).OnComplete(Note("complete"));
    Step(3);
    EXPECT_TRUE(events.empty());
    // The tween that did the destroying is the one left. The holder's hits cannot be read here,
    // because h no longer points to a live object.
    EXPECT_EQ(Tweens::ActiveCount(), 1u);
}

// A throwing update callback is logged and its tween still completes. A throwing setter ends its
// tween: one log entry over 30 frames, and no complete. The third tween shows that the others are
// not disturbed.
TEST_F(TweensTest, ExceptionsInCallbacksAreLoggedAndTweensGoOn) {
    float other = 0.f;
    Linear(1.f, 0.5f).OnUpdate([] { throw std::runtime_error("update failed"); }).OnComplete(Note("complete"));
    Tweens::To([] { return 0.f; }, [](float) { throw std::runtime_error("setter failed"); }, 1.f, 0.5f)
        .OnComplete(Note("never"));
    Tweens::To([&] { return other; }, [&](float v) { other = v; }, 1.f, 0.5f);
    Step(30);
    EXPECT_TRUE(log().ContainsSubstring("update failed"));
    EXPECT_EQ(log().Count("Exception in tween update: setter failed"), 1);
    EXPECT_EQ(events, (std::vector<std::string>{"complete"}));
    EXPECT_FLOAT_EQ(other, 1.f);
}

TEST_F(TweensTest, KillingFromInsideCallbacksIsSafe) {
    // Declared before the chain because the callback needs the handle, which exists only once the
    // chain has returned; hence the capture by reference.
    Tween self;
    self = Linear(1.f, 1.f).OnUpdate([&] { self.Kill(); }).OnKill(Note("self killed"));
    Linear(1.f, 0.1f).SetId("first").OnComplete([&] {
        Tweens::Kill("second", true);
        // Even with a delay of 0, a call made during an update waits for the next frame: it is
        // missing after six frames and there after the seventh.
        Tweens::DelayedCall(0.f, Note("made in a callback"));
    });
    float second = 0.f;
    Tweens::To([&] { return second; }, [&](float v) { second = v; }, 5.f, 10.f).SetId("second").OnComplete(Note("second complete"));
    Step(6);
    EXPECT_EQ(events, (std::vector<std::string>{"self killed", "second complete"}));
    EXPECT_FLOAT_EQ(second, 5.f);
    Step(1);
    EXPECT_EQ(events.back(), "made in a callback");
}

TEST_F(TweensTest, CompleteJumpsToTheEndOfEveryLoop) {
    Tween t = Linear(2.f, 1.f).SetLoops(3, LoopType::Yoyo).OnComplete(Note("complete"));
    Step(10);
    t.Complete();
    // The loops run 0 to 2, 2 to 0 and 0 to 2, so an odd count ends on 2.
    EXPECT_FLOAT_EQ(value, 2.f);  // three yoyo loops end at the end value
    // Complete also works on a tween still in its delay, and on an endless one, which goes to its
    // end value and is finished.
    Tween forever = Linear(4.f, 1.f).SetLoops(-1).SetDelay(5.f).SetId("forever");
    EXPECT_EQ(Tweens::Complete("forever"), 1);
    EXPECT_FLOAT_EQ(value, 4.f);
    EXPECT_FALSE(forever.IsActive());
    EXPECT_EQ(events, (std::vector<std::string>{"complete"}));
}

// The static Tweens calls go to the current engine. The inner engine sees only its own delayed
// call, and when it is destroyed the fixture's engine is current again with its one tween intact.
TEST_F(TweensTest, EachEngineHasItsOwnTweens) {
    Linear(1.f, 1.f).SetId("mine");
    EXPECT_TRUE(Tweens::IsTweening("mine"));
    {
        Engine other;  // becomes current while it lives
        EXPECT_FALSE(Tweens::IsTweening("mine"));
        Tweens::DelayedCall(1.f, [] {});
        EXPECT_EQ(Tweens::ActiveCount(), 1u);
    }
    EXPECT_EQ(Tweens::ActiveCount(), 1u);
}

}  // namespace

TEST_F(TweensTest, AnUnscaledDelayedCallTiedToAnObjectRunsWhilePausedAndNeverAfterTheObjectIsDestroyed) {
    auto* kept = GameObject::Create("kept");
    auto* gone = GameObject::Create("gone");
    Tweens::DelayedCall(0.5f, Note("kept")).SetTarget(kept);
    Tweens::DelayedCall(0.5f, Note("gone")).SetTarget(gone);
    Time::SetTimeScale(0.f);
    // Delayed calls are unscaled by default, so these count down at scale 0. They are due after 30
    // frames; the target is destroyed after 10, and the 40 frames in all are enough for the other
    // call to run.
    Step(10);
    Object::Destroy(gone);
    Step(30);
    Time::SetTimeScale(1.f);
    EXPECT_EQ(events, (std::vector<std::string>{"kept"}));
}
