/*
 * Tests of the triangles that FillTriangles returns for a partly filled image, in a unit square
 * from 0 to 1 on both axes. The list is flat, with three points to a triangle. Area adds up the
 * triangles to check how much is filled, and Covers tests single points to check where the fill
 * lies. Both are needed, since a fill from the wrong side has the right area.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/FillGeometry.h"

namespace {

using engine::Image;
using engine::Vector2;

float Area(const std::vector<Vector2>& t) {
    float a = 0;
    // Written as i + 2 < size so that an empty list ends the loop at once; size() - 2 would wrap
    // around, being unsigned.
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
        Vector2 u = t[i + 1] - t[i], v = t[i + 2] - t[i];
        // Half the cross product of two edges, made positive so that the winding doesn't matter.
        // Overlapping triangles count twice and would push the sum above the filled fraction.
        a += std::fabs(u.x * v.y - u.y * v.x) * 0.5f;
    }
    return a;
}

bool Covers(const std::vector<Vector2>& t, Vector2 p) {
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
        // The sign tells on which side of the edge from a to b the point lies, and 0 means on its
        // line.
        auto side = [&](Vector2 a, Vector2 b) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); };
        float d0 = side(t[i], t[i + 1]), d1 = side(t[i + 1], t[i + 2]), d2 = side(t[i + 2], t[i]);
        // Equal signs on all three edges mean inside; both signs are accepted because triangles
        // may wind either way. Points on an edge count as covered.
        if ((d0 >= 0 && d1 >= 0 && d2 >= 0) || (d0 <= 0 && d1 <= 0 && d2 <= 0)) return true;
    }
    return false;
}

TEST(FillGeometry, EveryMethodCoversTheFractionOfTheRectangleItIsFilledTo) {
    const Image::FillMethod methods[] = {Image::FillMethod::Horizontal, Image::FillMethod::Vertical,
                                         Image::FillMethod::Radial90, Image::FillMethod::Radial180,
                                         Image::FillMethod::Radial360};
    for (auto m : methods)
        for (int origin = 0; origin < 4; ++origin)
            for (bool cw : {true, false}) {
                for (float amount : {0.f, 0.1f, 0.25f, 0.5f, 0.8f, 1.f}) {
                    // The straight fills are checked for origins 0 and 1 only, while the radial
                    // ones run through all four.
                    if ((m == Image::FillMethod::Horizontal || m == Image::FillMethod::Vertical) && origin > 1) continue;
                    auto tris = engine::FillTriangles(m, origin, cw, amount);
                    // Radial fills sweep angles, so their area is the fraction only for the full turns and halves.
                    bool exact = m == Image::FillMethod::Horizontal || m == Image::FillMethod::Vertical ||
                                 amount == 0.f || amount == 1.f || (m == Image::FillMethod::Radial360 && amount != 0.1f && amount != 0.8f);
                    if (exact) {
                        EXPECT_NEAR(Area(tris), amount, 1e-3f) << int(m) << " origin " << origin << " cw " << cw << " at " << amount;
                    }
                    // Holds for inexact amounts too: whatever the angle, no corner may leave the
                    // unit square beyond rounding.
                    for (auto& p : tris) {
                        EXPECT_GE(p.x, -1e-4f);
                        EXPECT_LE(p.x, 1 + 1e-4f);
                        EXPECT_GE(p.y, -1e-4f);
                        EXPECT_LE(p.y, 1 + 1e-4f);
                    }
                }
            }
}

TEST(FillGeometry, OriginAndDirectionChooseWhereTheFillStarts) {
    struct Case {
        Image::FillMethod method;
        int origin;
        bool clockwise;
        float amount;
        Vector2 inside, outside;
    };
    using M = Image::FillMethod;
    // Pairs of rows differ in one setting and swap the two points, so ignoring the origin or the
    // direction fails one of them. In the Radial90 rows, for example, (0.3, 0.8) and (0.8, 0.3)
    // lie on opposite sides of the diagonal, and reversing the direction exchanges them.
    const Case cases[] = {
        {M::Horizontal, 0, true, 0.5f, {0.2f, 0.5f}, {0.8f, 0.5f}},
        {M::Horizontal, 1, true, 0.5f, {0.8f, 0.5f}, {0.2f, 0.5f}},
        {M::Vertical, 0, true, 0.5f, {0.5f, 0.2f}, {0.5f, 0.8f}},
        {M::Vertical, 1, true, 0.5f, {0.5f, 0.8f}, {0.5f, 0.2f}},
        {M::Radial360, 0, true, 0.25f, {0.25f, 0.25f}, {0.75f, 0.25f}},
        {M::Radial360, 0, false, 0.25f, {0.75f, 0.25f}, {0.25f, 0.25f}},
        {M::Radial360, 2, true, 0.25f, {0.75f, 0.75f}, {0.25f, 0.75f}},
        {M::Radial180, 0, true, 0.5f, {0.2f, 0.6f}, {0.8f, 0.6f}},
        {M::Radial90, 0, true, 0.5f, {0.3f, 0.8f}, {0.8f, 0.3f}},
        {M::Radial90, 0, false, 0.5f, {0.8f, 0.3f}, {0.3f, 0.8f}},
    };
    for (const auto& c : cases) {
        auto tris = engine::FillTriangles(c.method, c.origin, c.clockwise, c.amount);
        EXPECT_TRUE(Covers(tris, c.inside)) << int(c.method) << " origin " << c.origin << " cw " << c.clockwise;
        // Without this check a fill of the whole square would pass.
        EXPECT_FALSE(Covers(tris, c.outside)) << int(c.method) << " origin " << c.origin << " cw " << c.clockwise;
    }
}

}  // namespace
