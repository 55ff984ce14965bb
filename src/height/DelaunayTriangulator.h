// Delaunay triangulation of scattered points in the plane, the one place where
// the library meets its triangulator (Qhull, reentrant API).
//
// The triangles cover the convex hull of the points. Corners are zero-based
// indices into the caller's point list, which stays as it was: every point keeps
// its index, and of several points on one position only one becomes a corner.
// The triangulator never ends the process and never writes to standard output;
// its failures come back as a message.
#pragma once

#include <span>
#include <string>
#include <vector>

namespace qageocvt {

struct Triangulation {
  bool ok = false;
  std::vector<int> triangles;  // three corner indices per triangle
  std::string error;           // the triangulator's explanation when !ok
};

// Triangulates the points x0, y0, x1, y1, ... (at least three, all finite).
Triangulation triangulateDelaunay(std::span<const float> xy);

}  // namespace qageocvt
