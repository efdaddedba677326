#pragma once
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/ui/Image.h"

namespace engine {

// The part of a filled image that shows, as triangles (three points each) in the unit
// rectangle of the image (0, 0 bottom left to 1, 1 top right).
//
// Horizontal fills from the left (origin 0) or right (1); vertical from the bottom (0) or top
// (1). Radial 90 turns about a corner (0 bottom left, 1 top left, 2 top right, 3 bottom
// right), radial 180 about the middle of an edge (0 bottom, 1 left, 2 top, 3 right) and
// radial 360 about the centre, starting from the edge named by the origin (0 bottom, 1 right,
// 2 top, 3 left); clockwise or not.
std::vector<Vector2> FillTriangles(Image::FillMethod method, int origin, bool clockwise, float amount);

}  // namespace engine
