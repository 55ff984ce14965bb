// The convex hull of points in the plane (Andrew's monotone chain, A. M. Andrew,
// Information Processing Letters 9, 1979): the corners counter-clockwise, from the
// lowest x (lowest y among equals), without collinear points.
#pragma once

#include <span>
#include <vector>

namespace geocvt {

struct PlanePoint {
  double x = 0;
  double y = 0;
};

// Fewer than three distinct points give those points; collinear ones their two ends.
std::vector<PlanePoint> convexHull(std::span<const PlanePoint> points);

}  // namespace geocvt
