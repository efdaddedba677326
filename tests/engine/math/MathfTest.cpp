/*
 * Scalar math helpers are checked against tables of inputs with known results, mostly at the
 * edges: negative input, zero lengths, exact halves and values too large for an int. SmoothDamp is
 * tested as a process instead, by feeding its value and velocity back in frame after frame and
 * checking every step.
 */
#include <gtest/gtest.h>

#include <climits>

#include "engine/math/Mathf.h"

using engine::Mathf;

namespace {

// One input with the results of both wrapping functions. For t = 4 and length 3, Repeat gives 4 -
// 3 = 1, while PingPong has turned back at 3 and gives 2.
struct WrapCase {
    float t, length, repeat, pingPong;
};

TEST(Mathf, RepeatAndPingPongWrapIntoRange) {
    // At t equal to the length Repeat is already back at 0 while PingPong is at its peak. Negative
    // input wraps upward: Repeat(-1, 3) is 2, not -1.
    const WrapCase cases[] = {
        {0.f, 3.f, 0.f, 0.f},   {1.f, 3.f, 1.f, 1.f},    {3.f, 3.f, 0.f, 3.f},  {4.f, 3.f, 1.f, 2.f},
        {6.f, 3.f, 0.f, 0.f},   {7.5f, 3.f, 1.5f, 1.5f}, {-1.f, 3.f, 2.f, 1.f}, {-4.f, 3.f, 2.f, 2.f},
        {725.f, 360.f, 5.f, 5.f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "t=" << c.t << " length=" << c.length);
        EXPECT_NEAR(Mathf::Repeat(c.t, c.length), c.repeat, 1e-5f);
        EXPECT_NEAR(Mathf::PingPong(c.t, c.length), c.pingPong, 1e-5f);
    }
}

TEST(Mathf, RepeatOfEmptyLengthIsZeroNotNan) {
    EXPECT_EQ(Mathf::Repeat(5.f, 0.f), 0.f);
    EXPECT_EQ(Mathf::PingPong(5.f, 0.f), 0.f);
}

TEST(Mathf, DeltaAngleIsShortestSignedTurn) {
    struct Case { float current, target, delta; };
    // Results lie above -180 and up to 180, so a half turn comes out as +180 in both directions.
    // Whole turns drop out: 1080 to 90 is a turn of 90.
    const Case cases[] = {
        {0.f, 90.f, 90.f},   {0.f, 270.f, -90.f},  {350.f, 10.f, 20.f}, {10.f, 350.f, -20.f},
        {0.f, 180.f, 180.f}, {180.f, 0.f, 180.f},  {1080.f, 90.f, 90.f}, {-720.f, -30.f, -30.f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.current << " -> " << c.target);
        EXPECT_NEAR(Mathf::DeltaAngle(c.current, c.target), c.delta, 1e-4f);
    }
}

TEST(Mathf, AngleHelpersGoTheShortWayAroundZero) {
    // From 350 to 10 is a turn of +20, and half of it gives 360. The result is not wrapped back to
    // 0.
    EXPECT_NEAR(Mathf::LerpAngle(350.f, 10.f, 0.5f), 360.f, 1e-4f);
    EXPECT_NEAR(Mathf::MoveTowardsAngle(350.f, 10.f, 5.f), 355.f, 1e-4f);
    // The allowed step of 50 exceeds the 20 left, so the target itself comes back, 10 and not 370.
    EXPECT_EQ(Mathf::MoveTowardsAngle(350.f, 10.f, 50.f), 10.f);
}

TEST(Mathf, RoundToIntSendsHalvesToEven) {
    struct Case { float in; int out; };
    // The halves tell this apart from rounding away from zero, which would turn 2.5 into 3 and
    // -2.5 into -3.
    const Case cases[] = {{0.5f, 0}, {1.5f, 2}, {2.5f, 2}, {3.5f, 4}, {-0.5f, 0}, {-1.5f, -2},
                          {-2.5f, -2}, {2.6f, 3}, {-2.6f, -3}, {2.4f, 2}, {7.f, 7}};
    for (const auto& c : cases) EXPECT_EQ(Mathf::RoundToInt(c.in), c.out) << c.in;
}

TEST(Mathf, FloorAndCeilToIntSaturateInsteadOfOverflowing) {
    EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
    EXPECT_EQ(Mathf::CeilToInt(-0.5f), 0);
    // Converting a float outside the range of int is undefined in C++, so the helpers have to
    // clamp before they convert.
    EXPECT_EQ(Mathf::FloorToInt(1e20f), INT_MAX);
    EXPECT_EQ(Mathf::CeilToInt(-1e20f), INT_MIN);
    EXPECT_EQ(Mathf::RoundToInt(Mathf::Infinity), INT_MAX);
}

TEST(Mathf, ScalarBasics) {
    EXPECT_EQ(Mathf::Sign(0.f), 1.f);
    EXPECT_EQ(Mathf::Sign(-0.1f), -1.f);
    EXPECT_EQ(Mathf::Clamp(5.f, 0.f, 2.f), 2.f);
    EXPECT_EQ(Mathf::Clamp(-3, 0, 2), 0);
    EXPECT_EQ(Mathf::Lerp(0.f, 10.f, 2.f), 10.f);
    EXPECT_EQ(Mathf::LerpUnclamped(0.f, 10.f, 2.f), 20.f);
    // With equal ends there is no span to divide by, and the answer is 0.
    EXPECT_EQ(Mathf::InverseLerp(2.f, 2.f, 7.f), 0.f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(10.f, 20.f, 12.5f), 0.25f);
    EXPECT_EQ(Mathf::MoveTowards(0.f, 1.f, 5.f), 1.f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0.f, -1.f, 0.25f), -0.25f);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0.f, 1.f, 0.5f), 0.5f);
    EXPECT_TRUE(Mathf::Approximately(1.f, 1.0000001f));
    EXPECT_FALSE(Mathf::Approximately(1.f, 1.001f));
    EXPECT_TRUE(Mathf::Approximately(0.f, 0.f));
}

// An infinite maxSpeed means no speed limit.
struct DampCase {
    float start, target, smoothTime, maxSpeed;
};

class MathfSmoothDamp : public testing::TestWithParam<DampCase> {};

TEST_P(MathfSmoothDamp, ConvergesWithoutOvershoot) {
    const DampCase c = GetParam();
    const float dt = 1.f / 60.f;
    float value = c.start, velocity = 0.f;
    float previousGap = Mathf::Abs(c.target - c.start);
    // Ten seconds at 60 frames a second. The velocity is passed by reference and carries over from
    // one call to the next.
    for (int i = 0; i < 60 * 10; ++i) {
        float before = value;
        value = Mathf::SmoothDamp(value, c.target, velocity, c.smoothTime, c.maxSpeed, dt);
        float gap = Mathf::Abs(c.target - value);
        ASSERT_LE(gap, previousGap + 1e-5f) << "moved away at step " << i;
        // Still on the starting side of the target.
        ASSERT_GE((c.target - value) * (c.target - c.start), -1e-5f) << "overshot at step " << i;
        // With maxSpeed 20 a step may cover at most 20 / 60, about 0.333. With no limit the bound
        // is infinite and the check passes.
        ASSERT_LE(Mathf::Abs(value - before), c.maxSpeed * dt * 1.001f + 1e-5f) << "too fast at step " << i;
        previousGap = gap;
    }
    EXPECT_NEAR(value, c.target, 1e-3f);
    EXPECT_NEAR(velocity, 0.f, 1e-2f);
}

// The limited row needs at least 100 / 20 = 5 of its 10 seconds. The row with a smoothTime of 0
// checks that no time at all still gives a usable result.
INSTANTIATE_TEST_SUITE_P(Cases, MathfSmoothDamp,
                         testing::Values(DampCase{0.f, 10.f, 0.3f, Mathf::Infinity},
                                         DampCase{10.f, -5.f, 0.1f, Mathf::Infinity},
                                         DampCase{0.f, 100.f, 0.5f, 20.f},
                                         DampCase{3.f, 3.5f, 0.f, Mathf::Infinity},
                                         DampCase{0.f, 1.f, 2.f, Mathf::Infinity}));

// With a delta time of 0 a velocity worked out as distance over time would divide by zero, and a
// paused game would lose its motion.
TEST(Mathf, SmoothDampOnAPausedFrameKeepsValueAndVelocity) {
    float velocity = 2.f;
    EXPECT_EQ(Mathf::SmoothDamp(5.f, 5.f, velocity, 0.3f, Mathf::Infinity, 0.f), 5.f);
    EXPECT_EQ(velocity, 2.f);
    EXPECT_EQ(Mathf::SmoothDamp(1.f, 5.f, velocity, 0.3f, Mathf::Infinity, 0.f), 1.f);
    EXPECT_EQ(velocity, 2.f);
}

}  // namespace
