/*
 * Turns a fill method, origin and amount into triangles in the unit square. Straight fills are one
 * rectangle; radial fills go through Fan, which cuts the sweep into slices and uses Exit to carry
 * the slice boundaries from the pivot to the square's edge. Angles are in degrees,
 * counter-clockwise from +x, and a clockwise fill is a negative sweep. An amount of 0 or less
 * gives an empty list.
 */
#include "engine/render/FillGeometry.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

namespace {

void Quad(std::vector<Vector2>& out, float x0, float y0, float x1, float y1) {
    out.insert(out.end(), {{x0, y0}, {x0, y1}, {x1, y1}, {x0, y0}, {x1, y1}, {x1, y0}});
}

// Where a ray from c (inside or on the unit square) at angle a, in degrees, leaves it.
Vector2 Exit(Vector2 c, float a) {
    float dx = std::cos(a * Mathf::Deg2Rad), dy = std::sin(a * Mathf::Deg2Rad);
    // The nearest edge ahead wins; components near zero are skipped, as they would divide by
    // almost nothing. From (0.5, 0.5) at 0 degrees, t = 0.5 gives (1, 0.5).
    float t = 1e9f;
    if (dx > 1e-6f) t = std::min(t, (1.f - c.x) / dx);
    if (dx < -1e-6f) t = std::min(t, -c.x / dx);
    if (dy > 1e-6f) t = std::min(t, (1.f - c.y) / dy);
    if (dy < -1e-6f) t = std::min(t, -c.y / dy);
    return {c.x + dx * t, c.y + dy * t};
}

// A fan about c from angle `start` turning by `sweep` degrees (negative: clockwise).
void Fan(std::vector<Vector2>& out, Vector2 c, float start, float sweep) {
    if (std::fabs(sweep) < 1e-4f) return;
    std::vector<float> angles{0.f, sweep};
    // The square's corners must be fan points, or the fan would cut them off.
    for (Vector2 k : {Vector2{0, 0}, Vector2{0, 1}, Vector2{1, 1}, Vector2{1, 0}}) {
        Vector2 d = k - c;
        // A pivot on a corner has no direction to that corner.
        if (d.sqrMagnitude() < 1e-8f) continue;
        float a = std::atan2(d.y, d.x) * Mathf::Rad2Deg - start;
        // The angle relative to start can be off by whole turns, so these are tried to find the
        // one strictly inside the sweep.
        for (float turn : {-720.f, -360.f, 0.f, 360.f, 720.f}) {
            float rel = a + turn;
            if (sweep > 0 ? rel > 0 && rel < sweep : rel < 0 && rel > sweep) angles.push_back(rel);
        }
    }
    for (float s = 5.f; s < std::fabs(sweep); s += 5.f) angles.push_back(sweep > 0 ? s : -s);
    std::sort(angles.begin(), angles.end());
    for (size_t i = 0; i + 1 < angles.size(); ++i) {
        Vector2 p = Exit(c, start + angles[i]), q = Exit(c, start + angles[i + 1]);
        out.insert(out.end(), {c, p, q});
    }
}

}  // namespace

std::vector<Vector2> FillTriangles(Image::FillMethod method, int origin, bool clockwise, float amount) {
    std::vector<Vector2> out;
    float f = Mathf::Clamp01(amount);
    if (f <= 0.f) return out;
    using M = Image::FillMethod;
    switch (method) {
        case M::Horizontal:
            if (origin == 1) Quad(out, 1.f - f, 0.f, 1.f, 1.f);
            else Quad(out, 0.f, 0.f, f, 1.f);
            return out;
        case M::Vertical:
            if (origin == 1) Quad(out, 0.f, 1.f - f, 1.f, 1.f);
            else Quad(out, 0.f, 0.f, 1.f, f);
            return out;
        case M::Radial90:
        case M::Radial180: {
            bool ninety = method == M::Radial90;
            static const Vector2 corners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
            static const float cornerLow[4] = {0.f, -90.f, 180.f, 90.f};
            static const Vector2 edges[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
            static const float edgeLow[4] = {0.f, -90.f, 180.f, 90.f};
            // Wraps the origin to 0..3, negative ones too: -1 % 4 is -1, and (-1 + 4) % 4 is 3.
            int o = ((origin % 4) + 4) % 4;
            float span = ninety ? 90.f : 180.f;
            Vector2 c = ninety ? corners[o] : edges[o];
            float low = ninety ? cornerLow[o] : edgeLow[o];
            // Clockwise starts from the far end of the span: origin 1, 90 degrees, half full
            // starts at -90 + 90 = 0 and sweeps -45.
            if (clockwise) Fan(out, c, low + span, -span * f);
            else Fan(out, c, low, span * f);
            return out;
        }
        case M::Radial360: {
            static const float starts[4] = {-90.f, 0.f, 90.f, 180.f};
            int o = ((origin % 4) + 4) % 4;
            Fan(out, {0.5f, 0.5f}, starts[o], clockwise ? -360.f * f : 360.f * f);
            return out;
        }
    }
    return out;
}

}  // namespace engine
