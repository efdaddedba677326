/*
 * Comparisons for the math tests that return a gtest result carrying both values, so that
 * EXPECT_TRUE prints them when it fails.
 */
#pragma once
#include <gtest/gtest.h>

#include "engine/math/Math.h"

namespace math_test {

// Component-wise closeness with a readable failure message.
inline ::testing::AssertionResult Near(const engine::Vector3& a, const engine::Vector3& b, float tol = 1e-4f) {
    // The straight-line distance is what counts: errors of 0.8e-4 on two axes make about 1.13e-4
    // and fail the default tolerance.
    if (engine::Vector3::Distance(a, b) <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << a.ToString() << " vs " << b.ToString();
}

// Same rotation (either sign of the quaternion).
inline ::testing::AssertionResult SameRotation(const engine::Quaternion& a, const engine::Quaternion& b,
                                               float degrees = 0.01f) {
    if (engine::Quaternion::Angle(a, b) <= degrees) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << a.ToString() << " vs " << b.ToString() << " differ by "
                                         << engine::Quaternion::Angle(a, b) << " degrees";
}

}  // namespace math_test
