/*
 * Describes a 2D rectangle by one corner and a signed size, with tests for points and overlap.
 * Width and height may be negative, so the edge accessors sort the two ends, and the hit tests go
 * through them rather than the raw fields.
 */
#pragma once
#include <ostream>
#include <string>

#include "engine/math/MathText.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"

namespace engine {

// An axis-aligned rectangle from (x, y) spanning width by height.
struct Rect {
    float x = 0.f;
    float y = 0.f;
    float width = 0.f;
    float height = 0.f;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float width_, float height_) : x(x_), y(y_), width(width_), height(height_) {}
    constexpr Rect(const Vector2& position, const Vector2& size) : Rect(position.x, position.y, size.x, size.y) {}
    static constexpr Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
        // Reversed arguments are kept as a negative size, not swapped.
        return {xmin, ymin, xmax - xmin, ymax - ymin};
    }

    // With x = 10 and width = -4, xMin() is 6 and xMax() is 10.
    constexpr float xMin() const { return Mathf::Min(x, x + width); }
    constexpr float xMax() const { return Mathf::Max(x, x + width); }
    constexpr float yMin() const { return Mathf::Min(y, y + height); }
    constexpr float yMax() const { return Mathf::Max(y, y + height); }
    constexpr Vector2 position() const { return {x, y}; }
    constexpr Vector2 size() const { return {width, height}; }
    constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr Vector2 min() const { return {xMin(), yMin()}; }
    constexpr Vector2 max() const { return {xMax(), yMax()}; }

    // Includes the lower edges, excludes the upper ones, so tiled rects never both claim a point.
    constexpr bool Contains(const Vector2& p) const {
        // A rect with zero width or height contains no point.
        return p.x >= xMin() && p.x < xMax() && p.y >= yMin() && p.y < yMax();
    }
    constexpr bool Overlaps(const Rect& o) const {
        // Strict comparisons mean that rects which merely share an edge, such as 0 to 10 and 10 to
        // 20, do not overlap.
        return o.xMax() > xMin() && o.xMin() < xMax() && o.yMax() > yMin() && o.yMin() < yMax();
    }

    friend constexpr bool operator==(const Rect& a, const Rect& b) {
        // Compares raw fields, so x = 10, width = -4 differs from x = 6, width = 4 although both
        // cover the same span.
        return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
    }

    std::string ToString() const {
        const float v[] = {x, y, width, height};
        return detail::FormatComponents(v, 4);
    }
    friend std::ostream& operator<<(std::ostream& os, const Rect& r) { return os << r.ToString(); }
};

}  // namespace engine
