/*
 * Checks the easing functions and the keyed animation curve as plain calculations, without an
 * engine. The easing tests feed progress values to Easing::Evaluate and compare the shapes at
 * their ends, at known points and by how they overshoot or dip. The curve tests build curves from
 * keys and check interpolation, clamping outside the keys and the rules for adding a key.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Enum.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Easing.h"

using namespace engine;

namespace {

// Walks the enum's values, so a shape added to the enum is tested too.
TEST(EasingTest, EveryShapeStartsAtZeroAndEndsAtOne) {
    for (Ease e : EnumValues<Ease>()) {
        SCOPED_TRACE(EnumName(e));
        EXPECT_NEAR(Easing::Evaluate(e, 0.f), 0.f, 1e-5f);
        EXPECT_NEAR(Easing::Evaluate(e, 1.f), 1.f, 1e-5f);
        // Outside 0..1 the progress is clamped.
        EXPECT_NEAR(Easing::Evaluate(e, -0.5f), 0.f, 1e-5f);
        EXPECT_NEAR(Easing::Evaluate(e, 1.5f), 1.f, 1e-5f);
    }
}

TEST(EasingTest, KnownMidpoints) {
    // The expected numbers come from the usual formulas. InCirc at 0.6 is 1 - sqrt(1 - 0.36) =
    // 0.2, and InExpo at 0.5 is 2^-5 = 0.03125. Unset must give the same 0.75 as OutQuad.
    struct Case {
        Ease ease;
        float t, expected;
    } cases[] = {
        {Ease::Linear, 0.3f, 0.3f},          {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},        {Ease::Unset, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},    {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},      {Ease::InOutCubic, 0.5f, 0.5f},
        {Ease::InQuart, 0.5f, 0.0625f},      {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::InSine, 0.5f, 1.f - std::cos(3.14159265f / 4.f)},
        {Ease::OutSine, 0.5f, std::sin(3.14159265f / 4.f)},
        {Ease::InOutSine, 0.5f, 0.5f},       {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutExpo, 0.5f, 0.96875f},     {Ease::InOutExpo, 0.5f, 0.5f},
        {Ease::InCirc, 0.6f, 0.2f},          {Ease::OutCirc, 0.4f, 0.8f},
        {Ease::InBounce, 0.5f, 0.234375f},   {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InOutBounce, 0.5f, 0.5f},     {Ease::InOutBack, 0.5f, 0.5f},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(EnumName(c.ease));
        EXPECT_NEAR(Easing::Evaluate(c.ease, c.t), c.expected, 1e-4f);
    }
}

TEST(EasingTest, BackOvershootsAndElasticOscillates) {
    float minIn = 1.f, maxOut = 0.f;
    // The ends are left out, since there the shapes are 0 and 1; the extremes lie in between.
    for (int i = 1; i < 100; ++i) {
        float t = i / 100.f;
        minIn = std::min(minIn, Easing::Evaluate(Ease::InBack, t));
        maxOut = std::max(maxOut, Easing::Evaluate(Ease::OutBack, t));
    }
    EXPECT_LT(minIn, -0.09f);   // about -0.1 with the default overshoot
    EXPECT_GT(maxOut, 1.09f);
    EXPECT_NEAR(Easing::Evaluate(Ease::OutBack, 0.5f, 0.f, NAN), 0.875f, 1e-5f);  // no overshoot: OutCubic
    EXPECT_GT(Easing::Evaluate(Ease::OutElastic, 0.1f), 1.f);
}

TEST(EasingTest, FlashBlinksBackTowardsTheStartOnTheWay) {
    int dips = 0;
    float prev = 0.f;
    bool falling = false;
    for (int i = 1; i <= 200; ++i) {
        float v = Easing::Evaluate(Ease::Flash, i / 200.f, 4.f, NAN);
        // Counts a fall once, at its first lower sample. For 0.2, 0.5, 0.4, 0.3, 0.6 the count
        // rises at 0.4 but not at 0.3, and 0.6 makes the next fall countable.
        if (v < prev && !falling) ++dips;
        falling = v < prev;
        prev = v;
    }
    EXPECT_EQ(dips, 4);
}

TEST(AnimationCurveTest, EvaluatesHermiteSegmentsAndClampsOutside) {
    AnimationCurve easeInOut = AnimationCurve::EaseInOut(0.f, 0.f, 1.f, 1.f);
    AnimationCurve line = AnimationCurve::Linear(0.f, 2.f, 2.f, 6.f);
    // Keys out of order are sorted; a slope of 1 leaving the first key, flat arriving.
    AnimationCurve custom({{2.f, 1.f, 0.f, 0.f}, {0.f, 0.f, 0.f, 1.f}, {3.f, 0.f, 0.f, 0.f}});
    // An infinite slope leaving a key holds its value until the next key: still 0 at 0.99, then 5
    // at 1.
    AnimationCurve step({{0.f, 0.f, 0.f, INFINITY}, {1.f, 5.f, 0.f, 0.f}});
    struct Case {
        // Points at the curves above, which have to outlive the table. For easeInOut at 0.25 the
        // flat tangents give 3 * 0.0625 - 2 * 0.015625 = 0.15625.
        const AnimationCurve* curve;
        float t, expected;
    } cases[] = {
        {&easeInOut, -1.f, 0.f},     {&easeInOut, 0.25f, 0.15625f}, {&easeInOut, 0.5f, 0.5f},
        {&easeInOut, 0.75f, 0.84375f}, {&easeInOut, 2.f, 1.f},
        {&line, 1.f, 4.f},           {&line, 0.5f, 3.f},            {&line, 3.f, 6.f},
        // Segment 0..2: p0=0, m0=1, p1=1, m1=0, dt=2, s=0.5: 0.5*0 + 0.125*2*1 + 0.5*1 + 0 = 0.75
        {&custom, 1.f, 0.75f},       {&custom, 2.f, 1.f},           {&custom, 2.5f, 0.5f},
        {&step, 0.99f, 0.f},         {&step, 1.f, 5.f},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.t);
        EXPECT_NEAR(c.curve->Evaluate(c.t), c.expected, 1e-5f);
    }
    // A curve without keys gives 0, and a curve with one key gives that key's value at other times
    // too.
    EXPECT_EQ(AnimationCurve().Evaluate(0.5f), 0.f);
    EXPECT_EQ(AnimationCurve({{1.f, 3.f, 0.f, 0.f}}).Evaluate(-4.f), 3.f);
}

TEST(AnimationCurveTest, AddKeyKeepsTimeOrderAndRefusesADuplicateTime) {
    AnimationCurve c;
    // AddKey returns the index where the key landed: 0 goes in front of 1, and 0.5 between them at
    // index 1. A time already present returns -1 and leaves the old value 2 in place.
    EXPECT_EQ(c.AddKey(1.f, 1.f), 0);
    EXPECT_EQ(c.AddKey(0.f, 0.f), 0);
    EXPECT_EQ(c.AddKey(0.5f, 2.f), 1);
    EXPECT_EQ(c.AddKey(0.5f, 9.f), -1);
    ASSERT_EQ(c.length(), 3u);
    EXPECT_EQ(c.Evaluate(0.5f), 2.f);
}

}  // namespace
