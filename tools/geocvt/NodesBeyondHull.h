// The nodes of a grid built from control points that lie more than one cell
// outside the points' convex hull. Nothing but the fill value (the mean
// correction) reaches them: it says nothing about the heights there, a metre or
// more off a few cells out. A node is within one cell of the hull when one of
// the four cells around it meets the hull (in the grid's own cell units, so the
// distance is measured along each axis in that axis's spacing); the cells of
// every point inside the hull then have all four corners.
#pragma once

#include <span>

#include "ConvexHull.h"
#include "height/GridInterpolation.h"

namespace geocvt {

// The number of nodes of the grid beyond one cell from the hull of the points
// (longitude x, latitude y, in degrees like the grid).
long long countNodesBeyondHull(const qageocvt::GridView& grid, std::span<const PlanePoint> points);

// Marks those nodes without value (qageocvt::kNoValue) in values, the grid's
// own nLon * nLat values; returns their number.
long long clearNodesBeyondHull(const qageocvt::GridView& grid, std::span<const PlanePoint> points,
                               float* values);

}  // namespace geocvt
