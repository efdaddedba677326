/*
 * Matrix4x4 is checked on points whose images can be worked out by hand: composing and inverting
 * poses first, then camera views and projections. Matrices act on column vectors, so the rightmost
 * factor applies first. A turn of 90 degrees about y takes forward (+z) to +x and right (+x) to
 * -z, and many of the expected values rest on that.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "MathTestUtil.h"
#include "engine/math/Math.h"

using namespace engine;
using math_test::Near;

namespace {

::testing::AssertionResult NearMatrix(const Matrix4x4& a, const Matrix4x4& b, float tol = 1e-4f) {
    // Each element gets the full tolerance to itself, and the first one outside it is reported by
    // index.
    for (int i = 0; i < 16; ++i)
        if (std::fabs(a.m[i] - b.m[i]) > tol)
            return ::testing::AssertionFailure() << "element " << i << ": " << a.m[i] << " vs " << b.m[i];
    return ::testing::AssertionSuccess();
}

struct PoseCase {
    Vector3 position, euler, scale;
};

TEST(Matrix4x4, TrsAppliesScaleThenRotationThenTranslation) {
    const PoseCase c{{1.f, 2.f, 3.f}, {0.f, 90.f, 0.f}, {2.f, 3.f, 4.f}};
    Matrix4x4 m = Matrix4x4::TRS(c.position, Quaternion::Euler(c.euler), c.scale);
    Vector3 p{1.f, 1.f, 1.f};
    // Worked through: scaling gives (2, 3, 4), the turn makes that (4, 3, -2), and the translation
    // ends at (5, 5, 1).
    Vector3 expected = c.position + Quaternion::Euler(c.euler) * Vector3::Scale(c.scale, p);
    EXPECT_TRUE(Near(m.MultiplyPoint3x4(p), expected));
    EXPECT_TRUE(Near(m.MultiplyPoint(p), expected));
    // A direction ignores the translation: forward is stretched by the z scale of 4 and turned
    // onto +x.
    EXPECT_TRUE(Near(m.MultiplyVector(Vector3::forward()), Vector3(4.f, 0.f, 0.f)));
    EXPECT_TRUE(Near(m.GetColumn(3), Vector3(1.f, 2.f, 3.f)));
}

TEST(Matrix4x4, InverseRoundTrips) {
    // Identity, uneven scale, very small scale, and a mirrored pose whose determinant is negative.
    const PoseCase poses[] = {
        {{0.f, 0.f, 0.f}, {0.f, 0.f, 0.f}, {1.f, 1.f, 1.f}},
        {{1.f, -2.f, 30.f}, {10.f, 20.f, 30.f}, {1.f, 2.f, 0.5f}},
        {{-100.f, 5.f, 0.25f}, {-80.f, 190.f, 45.f}, {0.01f, 0.01f, 0.01f}},
        {{3.f, 3.f, 3.f}, {0.f, 0.f, 0.f}, {-1.f, 1.f, 1.f}},
    };
    for (const auto& c : poses) {
        SCOPED_TRACE(c.position.ToString() + c.euler.ToString() + c.scale.ToString());
        Matrix4x4 m = Matrix4x4::TRS(c.position, Quaternion::Euler(c.euler), c.scale);
        Matrix4x4 inv = m.inverse();
        // The 0.01 scale makes inverse entries near 1e4, so float rounding reaches ~1e-3 there.
        EXPECT_TRUE(NearMatrix(m * inv, Matrix4x4::identity(), 2e-3f));
        EXPECT_TRUE(NearMatrix(inv * m, Matrix4x4::identity(), 2e-3f));
        Vector3 p{7.f, -3.f, 2.f};
        EXPECT_TRUE(Near(inv.MultiplyPoint3x4(m.MultiplyPoint3x4(p)), p, 1e-3f));
    }
    // A projective matrix has no affine shortcut.
    Matrix4x4 proj = Matrix4x4::Perspective(60.f, 16.f / 9.f, 0.3f, 1000.f);
    EXPECT_TRUE(NearMatrix(proj * proj.inverse(), Matrix4x4::identity()));
}

TEST(Matrix4x4, SingularMatrixHasNoInverse) {
    // Flattening y makes the determinant 0, so different points land on the same spot and cannot
    // be told apart again.
    Matrix4x4 flat = Matrix4x4::Scale({1.f, 0.f, 1.f});
    Matrix4x4 out = Matrix4x4::identity();
    EXPECT_FALSE(flat.TryInverse(out));
    // A failed TryInverse leaves its output as it was, while inverse() signals the same failure
    // with the zero matrix.
    EXPECT_EQ(out, Matrix4x4::identity());
    EXPECT_EQ(flat.inverse(), Matrix4x4::zero());
    EXPECT_FLOAT_EQ(Matrix4x4::Scale({2.f, 3.f, 4.f}).determinant(), 24.f);
}

TEST(Matrix4x4, PerspectiveMapsTheViewAxisToTheScreenCentre) {
    const float fov = 60.f, aspect = 2.f, zNear = 0.5f, zFar = 100.f;
    // The view is applied first, taking world points into camera space, and the projection second.
    Matrix4x4 viewProj = Matrix4x4::Perspective(fov, aspect, zNear, zFar) *
                         Matrix4x4::View(Vector3::zero(), Quaternion::identity());
    // World forward is in front of an unrotated camera.
    Vector3 onAxis = viewProj.MultiplyPoint({0.f, 0.f, 10.f});
    EXPECT_NEAR(onAxis.x, 0.f, 1e-6f);
    EXPECT_NEAR(onAxis.y, 0.f, 1e-6f);
    EXPECT_GT(onAxis.z, -1.f);
    EXPECT_LT(onAxis.z, 1.f);
    // Depth runs from -1 at the near plane to 1 at the far plane.
    EXPECT_NEAR(viewProj.MultiplyPoint({0.f, 0.f, zNear}).z, -1.f, 1e-4f);
    EXPECT_NEAR(viewProj.MultiplyPoint({0.f, 0.f, zFar}).z, 1.f, 1e-3f);
    // Behind the camera, clip w is negative.
    EXPECT_LT((viewProj * Vector4(0.f, 0.f, -10.f, 1.f)).w, 0.f);

    // At distance 10 the visible half height is tan(30°) * 10, about 5.77, and the half width is
    // twice that. That corner has to land on the screen corner (1, 1).
    const float halfHeight = std::tan(fov * 0.5f * Mathf::Deg2Rad) * 10.f;
    Vector3 topRight = viewProj.MultiplyPoint({halfHeight * aspect, halfHeight, 10.f});
    EXPECT_NEAR(topRight.x, 1.f, 1e-4f);
    EXPECT_NEAR(topRight.y, 1.f, 1e-4f);
}

TEST(Matrix4x4, ViewFollowsTheCameraPose) {
    Matrix4x4 proj = Matrix4x4::Perspective(45.f, 1.f, 0.1f, 50.f);
    // The camera stands at x = 2 facing +x, so the point at x = 7 is 5 units straight ahead.
    Matrix4x4 turned = proj * Matrix4x4::View({2.f, 0.f, 0.f}, Quaternion::Euler(0.f, 90.f, 0.f));
    Vector3 ahead = turned.MultiplyPoint({7.f, 0.f, 0.f});
    EXPECT_NEAR(ahead.x, 0.f, 1e-5f);
    EXPECT_NEAR(ahead.y, 0.f, 1e-5f);
    // Camera right is world back after the turn: a point there lands on the right half.
    EXPECT_GT(turned.MultiplyPoint({7.f, 0.f, -1.f}).x, 0.f);

    Matrix4x4 look = proj * Matrix4x4::LookAtView({0.f, 5.f, -10.f}, Vector3::zero());
    Vector3 centre = look.MultiplyPoint(Vector3::zero());
    EXPECT_NEAR(centre.x, 0.f, 1e-5f);
    EXPECT_NEAR(centre.y, 0.f, 1e-5f);
    // A point above the target appears in the upper half, so the view is not upside down.
    EXPECT_GT(look.MultiplyPoint({0.f, 1.f, 0.f}).y, 0.f);

    // LookAt gives the pose itself, from camera to world, where LookAtView gave a view to go under
    // a projection. The camera's origin therefore maps to its position, (0, 0, -5).
    Matrix4x4 pose = Matrix4x4::LookAt({0.f, 0.f, -5.f}, Vector3::zero());
    EXPECT_TRUE(Near(pose.MultiplyVector(Vector3::forward()), Vector3::forward()));
    EXPECT_TRUE(Near(pose.MultiplyPoint3x4(Vector3::zero()), Vector3(0.f, 0.f, -5.f)));
}

TEST(Matrix4x4, ProductComposesRightToLeft) {
    Matrix4x4 t = Matrix4x4::Translate({5.f, 0.f, 0.f});
    Matrix4x4 r = Matrix4x4::Rotate(Quaternion::Euler(0.f, 90.f, 0.f));
    // Turned first, forward becomes (1, 0, 0) and is then moved to (6, 0, 0). Below, the move
    // comes first, and (5, 0, 1) turns into (1, 0, -5).
    EXPECT_TRUE(Near((t * r).MultiplyPoint3x4(Vector3::forward()), Vector3(6.f, 0.f, 0.f)));
    EXPECT_TRUE(Near((r * t).MultiplyPoint3x4(Vector3::forward()), Vector3(1.f, 0.f, -5.f)));
    EXPECT_TRUE((Matrix4x4::identity() * t) == t);
    EXPECT_TRUE(NearMatrix(t.transpose().transpose(), t));
}

}  // namespace
