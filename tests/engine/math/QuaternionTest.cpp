/*
 * These tests check quaternion rotations: building them from Euler angles, an axis and angle, or
 * directions, then reading them back, combining, blending and comparing them. The tests share no
 * state, so each can run alone. Angles are in degrees, and Quaternion::Euler serves as the
 * reference in most tests, so the order and handedness pinned near the top underpin the later
 * expectations. Results are compared through SameRotation or Near where a tolerance is wanted, and
 * through == elsewhere, which accepts q and -q as one rotation.
 */
#include <gtest/gtest.h>

#include "MathTestUtil.h"
#include "engine/math/Math.h"

using namespace engine;
using math_test::Near;
using math_test::SameRotation;

namespace {

struct EulerCase {
    Vector3 angles;
    // Whether eulerAngles gives these angles back (x within (-90, 90), no gimbal lock with roll).
    bool canonical;
};

TEST(Quaternion, EulerAnglesRoundTrip) {
    // A pitch of 300 is canonical because it equals -60. A pitch of 120 is not: it comes back as
    // (60, 180, 180), the same rotation. At pitch 90, yaw and roll turn about one line, so (90,
    // 30, 45) equals (90, 345, 0) and the original split is lost.
    const EulerCase cases[] = {
        {{0.f, 0.f, 0.f}, true},        {{10.f, 20.f, 30.f}, true},    {{-30.f, 45.f, -60.f}, true},
        {{89.f, 0.f, 0.f}, true},       {{45.f, 270.f, 180.f}, true},  {{300.f, 10.f, 359.f}, true},
        {{0.f, 180.f, 0.f}, true},      {{-89.5f, 123.f, 77.f}, true}, {{15.f, -170.f, 200.f}, true},
        {{90.f, 30.f, 0.f}, true},      {{270.f, 300.f, 0.f}, true},   {{90.f, 30.f, 45.f}, false},
        {{120.f, 0.f, 0.f}, false},     {{180.f, 90.f, 90.f}, false},  {{-270.f, 720.f, -45.f}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.angles.ToString());
        Quaternion q = Quaternion::Euler(c.angles);
        Vector3 e = q.eulerAngles();
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(e[i], 0.f);
            EXPECT_LT(e[i], 360.f);
        }
        // Holds for every row, canonical or not, since different angle triples may describe one
        // rotation.
        EXPECT_TRUE(SameRotation(Quaternion::Euler(e), q, 0.05f)) << "angles " << e;
        if (c.canonical) {
            // DeltaAngle compares modulo 360, so an input of -30 matches the 330 that eulerAngles
            // returns.
            for (int i = 0; i < 3; ++i) EXPECT_NEAR(Mathf::DeltaAngle(e[i], c.angles[i]), 0.f, 0.02f) << "axis " << i;
        }
    }
}

TEST(Quaternion, EulerAppliesZThenXThenY) {
    const float x = 25.f, y = -70.f, z = 40.f;
    // In a product the right factor acts on a vector first, so this turns about z, then x, then y.
    // Swapping factors gives another rotation.
    Quaternion composed = Quaternion::Euler(0.f, y, 0.f) * Quaternion::Euler(x, 0.f, 0.f) * Quaternion::Euler(0.f, 0.f, z);
    EXPECT_TRUE(SameRotation(Quaternion::Euler(x, y, z), composed));
}

struct BasisCase {
    Vector3 euler, from, to;
};

TEST(Quaternion, EulerTurnsBasisVectorsLeftHanded) {
    const BasisCase cases[] = {
        {{0.f, 90.f, 0.f}, Vector3::forward(), Vector3::right()},
        {{0.f, 90.f, 0.f}, Vector3::right(), Vector3::back()},
        {{0.f, 90.f, 0.f}, Vector3::up(), Vector3::up()},
        {{90.f, 0.f, 0.f}, Vector3::forward(), Vector3::down()},
        {{90.f, 0.f, 0.f}, Vector3::up(), Vector3::forward()},
        {{0.f, 0.f, 90.f}, Vector3::right(), Vector3::up()},
        {{0.f, -90.f, 0.f}, Vector3::forward(), Vector3::left()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.euler.ToString() + " * " + c.from.ToString());
        EXPECT_TRUE(Near(Quaternion::Euler(c.euler) * c.from, c.to));
    }
}

TEST(Quaternion, AngleAxisMatchesEuler) {
    EXPECT_TRUE(SameRotation(Quaternion::AngleAxis(90.f, Vector3::up()), Quaternion::Euler(0.f, 90.f, 0.f)));
    // The axis has length 5, so AngleAxis must normalize it. Otherwise the result would not be a
    // unit quaternion for -30 degrees.
    EXPECT_TRUE(SameRotation(Quaternion::AngleAxis(-30.f, Vector3::right() * 5.f), Quaternion::Euler(-30.f, 0.f, 0.f)));
    // A zero axis names no direction to turn about, so the result is no rotation.
    EXPECT_EQ(Quaternion::AngleAxis(45.f, Vector3::zero()), Quaternion::identity());

    float angle = 0.f;
    Vector3 axis;
    Quaternion::AngleAxis(70.f, Vector3(1.f, 1.f, 0.f)).ToAngleAxis(angle, axis);
    EXPECT_NEAR(angle, 70.f, 1e-3f);
    // The axis went in with length sqrt(2) and has to come out with length 1.
    EXPECT_TRUE(Near(axis, Vector3(1.f, 1.f, 0.f).normalized()));
}

struct LookCase {
    Vector3 forward, up;
};

TEST(Quaternion, LookRotationFacesForwardWithUpUpwards) {
    // The rows mix non-unit directions, a forward almost parallel to up, (0, -3, 0.1), and an up
    // that is neither unit length nor perpendicular to forward.
    const LookCase cases[] = {
        {Vector3::forward(), Vector3::up()},  {Vector3::right(), Vector3::up()},
        {Vector3::back(), Vector3::up()},     {{1.f, 1.f, 1.f}, Vector3::up()},
        {{0.f, -3.f, 0.1f}, Vector3::up()},   {Vector3::forward(), Vector3::right()},
        {{2.f, 0.f, 1.f}, {0.3f, 1.f, 0.2f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.forward.ToString() + " up " + c.up.ToString());
        Quaternion q = Quaternion::LookRotation(c.forward, c.up);
        // Dot(q, q) is the squared length, so its root must be 1 for q to rotate vectors without
        // scaling them.
        EXPECT_NEAR(Mathf::Sqrt(Quaternion::Dot(q, q)), 1.f, 1e-5f);
        EXPECT_TRUE(Near(q * Vector3::forward(), c.forward.normalized()));
        Vector3 up = q * Vector3::up();
        // The rotated up lies in the plane of up and forward, on up's side.
        EXPECT_NEAR(Vector3::Dot(up, Vector3::Cross(c.up, c.forward).normalized()), 0.f, 1e-4f);
        // An upside-down result would also pass the plane check above; only the sign of this dot
        // product rules it out.
        EXPECT_GT(Vector3::Dot(up, c.up), 0.f);
    }
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::right()), Quaternion::Euler(0.f, 90.f, 0.f)));
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::forward()), Quaternion::identity()));
}

TEST(Quaternion, LookRotationOfZeroIsIdentityAndParallelUpStillFaces) {
    EXPECT_EQ(Quaternion::LookRotation(Vector3::zero()), Quaternion::identity());
    EXPECT_EQ(Quaternion::LookRotation(Vector3::zero(), Vector3::right()), Quaternion::identity());
    // Here forward is parallel to the default up, their cross product is zero and roll is
    // undetermined. So the test demands only that the rotation faces f.
    for (Vector3 f : {Vector3::up(), Vector3::down(), Vector3(0.f, 5.f, 0.f)}) {
        SCOPED_TRACE(f.ToString());
        EXPECT_TRUE(Near(Quaternion::LookRotation(f) * Vector3::forward(), f.normalized()));
    }
}

TEST(Quaternion, FromToRotationTurnsOneDirectionOntoAnother) {
    // For opposite directions the cross product is zero and infinitely many half-turn axes fit, so
    // only the landing point is checked, not the axis. The last pair differs in length alone and
    // needs no turn.
    const std::pair<Vector3, Vector3> cases[] = {
        {Vector3::forward(), Vector3::right()}, {Vector3::up(), Vector3::down()},
        {Vector3::forward(), Vector3::back()},  {Vector3(1.f, 2.f, 3.f), Vector3(-2.f, 0.5f, 1.f)},
        {Vector3::right(), Vector3::right() * 4.f},
    };
    for (const auto& [from, to] : cases) {
        SCOPED_TRACE(from.ToString() + " -> " + to.ToString());
        EXPECT_TRUE(Near(Quaternion::FromToRotation(from, to) * from.normalized(), to.normalized()));
    }
    EXPECT_EQ(Quaternion::FromToRotation(Vector3::zero(), Vector3::up()), Quaternion::identity());
}

TEST(Quaternion, SlerpAndLerpMidpointsTakeTheShortArc) {
    Quaternion a = Quaternion::identity();
    Quaternion b = Quaternion::Euler(0.f, 90.f, 0.f);
    // Negating all four components keeps the rotation but makes the dot product with a negative,
    // about -0.71 instead of 0.71. Without a sign flip in the blend, the midpoint would be -135
    // degrees about y instead of 45.
    Quaternion bFlipped{-b.x, -b.y, -b.z, -b.w};
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.5f), Quaternion::Euler(0.f, 45.f, 0.f)));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, bFlipped, 0.5f), Quaternion::Euler(0.f, 45.f, 0.f)));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.25f), Quaternion::Euler(0.f, 22.5f, 0.f)));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 3.f), b));
    // Unclamped t extrapolates: twice the 90 degree turn is 180. The clamped call before it stops
    // at b for t = 3.
    EXPECT_TRUE(SameRotation(Quaternion::SlerpUnclamped(a, b, 2.f), Quaternion::Euler(0.f, 180.f, 0.f)));
    // At t = 0.5 a normalized linear blend matches Slerp by symmetry, so the same expectation
    // serves. At other values of t the two may differ.
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, bFlipped, 0.5f), Quaternion::Euler(0.f, 45.f, 0.f)));
    // With equal ends the sine of the angle between them is zero, so the usual Slerp weights would
    // divide by zero.
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(b, b, 0.5f), b));

    Quaternion c = Quaternion::Euler(10.f, 200.f, -30.f), d = Quaternion::Euler(-40.f, 20.f, 60.f);
    Quaternion mid = Quaternion::Slerp(c, d, 0.5f);
    // No simple Euler answer exists for this pair, so the midpoint is checked by its angle to each
    // end, half the total.
    EXPECT_NEAR(Quaternion::Angle(c, mid), Quaternion::Angle(c, d) / 2.f, 0.01f);
    EXPECT_NEAR(Quaternion::Angle(mid, d), Quaternion::Angle(c, d) / 2.f, 0.01f);
}

TEST(Quaternion, RotateTowardsStepsByAtMostTheLimit) {
    Quaternion target = Quaternion::Euler(0.f, 90.f, 0.f);
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(Quaternion::identity(), target, 30.f), Quaternion::Euler(0.f, 30.f, 0.f)));
    // The limit of 100 exceeds the 90 degrees left, so the step lands on the target and does not
    // pass it.
    EXPECT_EQ(Quaternion::RotateTowards(Quaternion::identity(), target, 100.f), target);
    EXPECT_EQ(Quaternion::RotateTowards(target, target, 5.f), target);
}

TEST(Quaternion, InverseUndoesAndAngleMeasures) {
    Quaternion q = Quaternion::Euler(33.f, -120.f, 71.f);
    Vector3 v{1.f, -2.f, 3.f};
    EXPECT_TRUE(Near(Quaternion::Inverse(q) * (q * v), v));
    EXPECT_TRUE(SameRotation(q * Quaternion::Inverse(q), Quaternion::identity()));
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), Quaternion::Euler(0.f, 0.f, 50.f)), 50.f, 1e-3f);
    // A turn of 300 degrees is the same as -60, and Angle reports the smaller size without a sign.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), Quaternion::Euler(0.f, 0.f, 300.f)), 60.f, 1e-3f);
}

TEST(Quaternion, EqualityMeansSameRotation) {
    Quaternion q = Quaternion::Euler(10.f, 20.f, 30.f);
    EXPECT_EQ(q, Quaternion(-q.x, -q.y, -q.z, -q.w));
    // One degree apart gives a dot product of about 0.99996, so a tolerance on the dot product has
    // to be tighter than that to tell them apart.
    EXPECT_NE(q, Quaternion::Euler(10.f, 20.f, 31.f));
    EXPECT_EQ(Quaternion(), Quaternion::identity());
}

TEST(Quaternion, NormalizeKeepsDegenerateInputUsable) {
    // The length is sqrt(8), so normalizing gives about (0, 0.707, 0, 0.707), which is 90 degrees
    // about y.
    Quaternion q{0.f, 2.f, 0.f, 2.f};
    q.Normalize();
    EXPECT_TRUE(SameRotation(q, Quaternion::Euler(0.f, 90.f, 0.f)));
    // A zero quaternion has no length to divide by; it becomes the identity instead of NaN values.
    EXPECT_EQ(Quaternion::Normalize(Quaternion{0.f, 0.f, 0.f, 0.f}), Quaternion::identity());
    EXPECT_EQ(Quaternion(0.f, 0.f, 0.f, 0.f).eulerAngles(), Vector3::zero());
}

}  // namespace
