// Tin2Dem: rasterises a triangulated irregular network (points with one value
// each, and triangles over them) into a regular grid by evaluating each
// triangle's plane at the grid nodes it covers.
//
// Coordinates are offsets from a base point (baseX, baseY), in any unit; the
// fixed tolerances (1e-10 for rows and slopes, 0.0001 and 0.0002 for span ends)
// are in those units. The grid is row-major: row 0 has the smallest y, x grows
// within a row. Nodes that no triangle reaches take the caller's fill value,
// except for the fill value kUnpainted, which leaves them at kUnpainted.
// The routine writes its trace lines ("Tin2Dem...", "area = ...", the memory
// error) to the diagnostics sink.
#pragma once

#include <cstdint>
#include <vector>

namespace qageocvt {

// Marker of a node that no triangle painted.
inline constexpr float kUnpainted = -99999.0f;

// The network; Tin2Dem shifts it in place into grid-anchored coordinates.
struct Tin {
  std::vector<float> xy;       // x0, y0, x1, y1, ...: two per point
  std::vector<float> values;   // one per point
  std::vector<int> triangles;  // three zero-based point indices per triangle
};

// The grid: the caller sets fillValue, demDx and demDy (and leaves the rest
// zero); Tin2Dem fills in the rest and may change the spacings.
struct DemGrid {
  double originX = 0;  // x of column 0, base included
  double originY = 0;  // y of row 0, base included
  float fillValue = 0;
  float demDx = 0;
  float demDy = 0;
  std::int32_t columns = 0;
  std::int32_t rows = 0;
  std::vector<float> values;  // columns * rows
  // Set by Tin2Dem when it produced no grid because the system refused memory
  // for the values: how many values it asked for (0 otherwise).
  std::int64_t unallocatedValues = 0;
};

// True when a grid was produced. Margin is the number of extra nodes on every
// side of the network's bounding box. False, with no grid, for fewer than three
// points, a network with no extent in x or in y, non-positive spacings, a
// malformed network (non-finite numbers, a triangle index out of range), a grid
// of three or fewer nodes in either direction, a grid too large to hold, and a
// grid whose values the system has no memory for (unallocatedValues).
bool Tin2Dem(Tin& tin, double baseX, double baseY, DemGrid& grid, int margin);

}  // namespace qageocvt
