/*
 * These tests cover vector arithmetic, angles, interpolation, conversions and text output for the
 * two, three and four component types. Most compare results with hand-worked values through ==,
 * which tolerates tiny rounding differences, and use EXPECT_NEAR where trigonometry adds more
 * error. Zero vectors, equal ends and out-of-range t recur because they are where division by zero
 * or overshoot would show. The damping test is the one that carries state, a velocity, from call
 * to call.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "MathTestUtil.h"
#include "engine/math/Math.h"

using namespace engine;
using math_test::Near;

namespace {

TEST(Vector3, CrossFollowsTheLeftHandedAxes) {
    // Cross is not commutative: swapping the arguments flips the sign and would give left here.
    EXPECT_EQ(Vector3::Cross(Vector3::up(), Vector3::forward()), Vector3::right());
    EXPECT_EQ(Vector3::Cross(Vector3::forward(), Vector3::right()), Vector3::up());
    EXPECT_EQ(Vector3::Cross(Vector3::right(), Vector3::up()), Vector3::forward());
}

TEST(Vector3, NormalizedKeepsZeroAtZero) {
    EXPECT_EQ(Vector3::zero().normalized(), Vector3::zero());
    // A vector this short counts as zero; scaling it up to unit length would turn rounding noise
    // into a direction.
    Vector3 tiny{1e-7f, 0.f, 0.f};
    tiny.Normalize();
    EXPECT_EQ(tiny, Vector3::zero());
    EXPECT_EQ(Vector3(3.f, 0.f, 4.f).normalized(), Vector3(0.6f, 0.f, 0.8f));
    EXPECT_FLOAT_EQ(Vector3(3.f, 0.f, 4.f).magnitude(), 5.f);
}

TEST(Vector3, EqualityToleratesRoundingOnly) {
    EXPECT_EQ(Vector3(1.f, 2.f, 3.f), Vector3(1.f + 1e-6f, 2.f, 3.f));
    // A difference of 0.0001 must already count as unequal, while the 0.000001 above must not.
    EXPECT_NE(Vector3(1.f, 2.f, 3.f), Vector3(1.0001f, 2.f, 3.f));
}

TEST(Vector3, AnglesInDegrees) {
    EXPECT_NEAR(Vector3::Angle(Vector3::forward(), Vector3::right()), 90.f, 1e-4f);
    EXPECT_NEAR(Vector3::Angle(Vector3::forward(), Vector3::back()), 180.f, 1e-4f);
    // A zero vector has no direction, so the angle is defined as 0 instead of dividing by its
    // length.
    EXPECT_EQ(Vector3::Angle(Vector3::zero(), Vector3::right()), 0.f);
    // Same sense as a positive turn about the axis.
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), Vector3::right(), Vector3::up()), 90.f, 1e-4f);
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), Vector3::left(), Vector3::up()), -90.f, 1e-4f);
    // Ties the sign of SignedAngle to AngleAxis: a turn of +37 about up must be measured as +37.
    Vector3 turned = Quaternion::AngleAxis(37.f, Vector3::up()) * Vector3::forward();
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), turned, Vector3::up()), 37.f, 1e-3f);
}

TEST(Vector3, ProjectionsAndReflection) {
    Vector3 v{2.f, 3.f, 4.f};
    // The length of the second vector must cancel out: dot 30 over squared length 100 is 0.3, and
    // 0.3 * 10 = 3.
    EXPECT_EQ(Vector3::Project(v, Vector3(0.f, 10.f, 0.f)), Vector3(0.f, 3.f, 0.f));
    EXPECT_EQ(Vector3::Project(v, Vector3::zero()), Vector3::zero());
    EXPECT_EQ(Vector3::ProjectOnPlane(v, Vector3::up()), Vector3(2.f, 0.f, 4.f));
    // Reflection subtracts twice the part along the normal: the dot product is -1, so y becomes -1
    // + 2 = 1.
    EXPECT_EQ(Vector3::Reflect(Vector3(1.f, -1.f, 0.f), Vector3::up()), Vector3(1.f, 1.f, 0.f));
}

TEST(Vector3, MoveTowardsAndClampMagnitudeStopAtTheLimit) {
    EXPECT_EQ(Vector3::MoveTowards(Vector3::zero(), Vector3(10.f, 0.f, 0.f), 3.f), Vector3(3.f, 0.f, 0.f));
    EXPECT_EQ(Vector3::MoveTowards(Vector3::zero(), Vector3(1.f, 0.f, 0.f), 3.f), Vector3(1.f, 0.f, 0.f));
    // The distance left is zero here, so there is no direction to step along.
    EXPECT_EQ(Vector3::MoveTowards(Vector3::one(), Vector3::one(), 3.f), Vector3::one());
    EXPECT_EQ(Vector3::ClampMagnitude(Vector3(0.f, 0.f, 10.f), 2.f), Vector3(0.f, 0.f, 2.f));
    EXPECT_EQ(Vector3::ClampMagnitude(Vector3(0.f, 0.f, 1.f), 2.f), Vector3(0.f, 0.f, 1.f));
}

TEST(Vector3, ComponentWiseHelpers) {
    Vector3 a{1.f, 5.f, -2.f}, b{3.f, 2.f, -4.f};
    EXPECT_EQ(Vector3::Scale(a, b), Vector3(3.f, 10.f, 8.f));
    // The product of two vectors is taken per component; it is not a dot product.
    EXPECT_EQ(a * b, Vector3::Scale(a, b));
    EXPECT_EQ(Vector3::Min(a, b), Vector3(1.f, 2.f, -4.f));
    EXPECT_EQ(Vector3::Max(a, b), Vector3(3.f, 5.f, -2.f));
    EXPECT_EQ(Vector3::Lerp(a, b, 2.f), b);
    // Computed as a + 2 * (b - a), for x 1 + 2 * 2 = 5. The clamped Lerp above stops at b.
    EXPECT_EQ(Vector3::LerpUnclamped(a, b, 2.f), Vector3(5.f, -1.f, -6.f));
    EXPECT_EQ(-a, Vector3(-1.f, -5.f, 2.f));
    EXPECT_EQ(a / 2.f, Vector3(0.5f, 2.5f, -1.f));
}

TEST(Vector3, IndexOutOfRangeThrows) {
    Vector3 v{1.f, 2.f, 3.f};
    EXPECT_EQ(v[2], 3.f);
    v[1] = 7.f;
    EXPECT_EQ(v.y, 7.f);
    EXPECT_THROW(v[3], std::out_of_range);
    EXPECT_THROW(Vector2()[-1], std::out_of_range);
    EXPECT_THROW(Vector4()[4], std::out_of_range);
}

TEST(Vector3, SmoothDampConvergesWithoutOvershoot) {
    const Vector3 start{0.f, 0.f, 0.f}, target{4.f, -2.f, 8.f};
    // SmoothDamp reads and updates velocity, so the same variable must be passed on each step.
    Vector3 pos = start, velocity;
    // 600 steps of 1/60 make 10 seconds, forty times the smoothing time of 0.25.
    for (int i = 0; i < 600; ++i) {
        pos = Vector3::SmoothDamp(pos, target, velocity, 0.25f, Mathf::Infinity, 1.f / 60.f);
        // The dot product is negative while pos is short of the target along the path and turns
        // positive beyond it. The small slack covers rounding at rest.
        ASSERT_LE(Vector3::Dot(target - start, pos - target), 1e-5f) << "overshot at step " << i;
    }
    EXPECT_TRUE(Near(pos, target, 1e-3f));
    EXPECT_LT(velocity.magnitude(), 1e-2f);

    Vector3 v{1.f, 1.f, 1.f};
    // With a time step of zero, neither position nor velocity may change, and nothing may be
    // divided by the step.
    EXPECT_EQ(Vector3::SmoothDamp(start, target, v, 0.25f, Mathf::Infinity, 0.f), start);
    EXPECT_EQ(v, Vector3::one());
}

TEST(Vector3, SlerpTurnsAlongTheArcBlendsTheLengthAndClampsT) {
    // Direction and length blend separately: halfway between lengths 1 and 3 is 2, at 45 degrees.
    Vector3 half = Vector3::Slerp({1, 0, 0}, {0, 3, 0}, 0.5f);
    EXPECT_NEAR(half.magnitude(), 2.f, 1e-5f);
    EXPECT_NEAR(half.x, half.y, 1e-5f);  // 45 degrees between them
    EXPECT_NEAR(Vector3::Slerp({1, 0, 0}, {0, 3, 0}, 2.f).y, 3.f, 1e-5f);
    EXPECT_NEAR(Vector3::Slerp({1, 0, 0}, {0, 3, 0}, -1.f).x, 1.f, 1e-5f);
    // Opposite directions have no unique arc between them, so any perpendicular direction passes.
    // A straight blend would give the zero vector and fail the length check.
    Vector3 opposite = Vector3::Slerp({1, 0, 0}, {-1, 0, 0}, 0.5f);
    EXPECT_NEAR(opposite.magnitude(), 1.f, 1e-5f);
    EXPECT_NEAR(opposite.x, 0.f, 1e-5f);
    // Parallel vectors have no angle to turn through, so only the length changes, from 1 and 3 to
    // 2.
    EXPECT_EQ(Vector3::Slerp({1, 0, 0}, {3, 0, 0}, 0.5f), (Vector3{2, 0, 0}));
    // The zero vector has no direction to turn from; the result takes that of the other end, with
    // length 4 * 0.25 = 1.
    EXPECT_EQ(Vector3::Slerp(Vector3::zero(), {0, 4, 0}, 0.25f), (Vector3{0, 1, 0}));
}

TEST(Vector2, ConvertsToAndFromVector3) {
    Vector3 v3 = Vector2(1.f, 2.f);
    EXPECT_EQ(v3, Vector3(1.f, 2.f, 0.f));
    Vector2 v2 = Vector3(4.f, 5.f, 6.f);
    EXPECT_EQ(v2, Vector2(4.f, 5.f));
    // Widening fills the new component with 0, also for w, while narrowing to Vector2 drops z.
    Vector4 v4 = Vector3(1.f, 2.f, 3.f);
    EXPECT_EQ(v4, Vector4(1.f, 2.f, 3.f, 0.f));
}

TEST(Vector2, AnglesAndHelpers) {
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::right(), Vector2::up()), 90.f, 1e-4f);
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::up(), Vector2::right()), -90.f, 1e-4f);
    // The perpendicular is a quarter turn counterclockwise, (1, 0) to (0, 1), the positive sense
    // of SignedAngle.
    EXPECT_EQ(Vector2::Perpendicular(Vector2::right()), Vector2::up());
    EXPECT_EQ(Vector2::zero().normalized(), Vector2::zero());
    EXPECT_EQ(Vector2::MoveTowards(Vector2::zero(), Vector2(0.f, 10.f), 4.f), Vector2(0.f, 4.f));
    EXPECT_EQ(Vector2(2.f, 3.f) * Vector2(4.f, 5.f), Vector2(8.f, 15.f));
    Vector2 vel;
    Vector2 p = Vector2::SmoothDamp(Vector2::zero(), Vector2::one(), vel, 0.1f, Mathf::Infinity, 1.f / 60.f);
    EXPECT_GT(p.x, 0.f);
    EXPECT_LT(p.x, 1.f);
}

TEST(MathText, TwoDecimalsWithoutNegativeZero) {
    EXPECT_EQ(Vector3(1.f, 2.f, 3.f).ToString(), "(1.00, 2.00, 3.00)");
    // -0.001 rounds to zero at two decimals, and plain formatting would keep its sign as -0.00.
    EXPECT_EQ(Vector3(-0.001f, 0.006f, -1.236f).ToString(), "(0.00, 0.01, -1.24)");
    EXPECT_EQ(Vector2(0.5f, -2.f).ToString(), "(0.50, -2.00)");
    EXPECT_EQ(Quaternion::identity().ToString(), "(0.00, 0.00, 0.00, 1.00)");
    // Failure messages of the test library print vectors in the same form as ToString.
    EXPECT_EQ(testing::PrintToString(Vector3::up()), "(0.00, 1.00, 0.00)");
    EXPECT_EQ(fmt::format("at {} facing {}", Vector3::one(), Quaternion::identity()),
              "at (1.00, 1.00, 1.00) facing (0.00, 0.00, 0.00, 1.00)");
}

}  // namespace
