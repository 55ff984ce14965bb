// The height-correction grid computed from control points that carry both an
// ellipsoidal height (GrdZ) and a local height (AltZ).
//
// The points (GrdX, GrdY in the calculator's coordinate system) are converted to
// longitude and latitude, triangulated (Delaunay) in micro-radians from a base
// point, and the triangles are rasterised into a grid (Tin2Dem, margin 2) whose
// spacing is the requested spacing in coordinate units (disX, disY) turned into
// angles by the ratio of angular to coordinate extent, cut to multiples of
// 0.00001 degree. Nodes that no triangle reaches hold the mean correction, except
// the nodes next to a control point, which hold that point's correction. The grid
// goes to the caller's CQaAltCvt (in degrees), and each control point's residual
// (the grid's correction at the point minus the point's own correction) comes back in
// its result. The grid is handed over in degrees whatever its origin (a grid
// reaching west of -180 or south of -90 degrees stays where it is), and the
// residuals are taken at the points in degrees.
// disX and disY must be positive (the callers check their range).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "height/HeightControlPoint.h"

class CQaAltCvt;
class CQaGeoCvt;

namespace qageocvt {

enum class GridBuildStatus {
  built,
  tooFewPoints,         // fewer than 3 points
  pointNotConvertible,  // a control point that the coordinate system cannot convert
  tooFewPositions,      // fewer than 3 distinct positions, or no area between them
  triangulationFailed,
};

struct GridPosition {
  double lon = 0;
  double lat = 0;
};

struct GridBuildResult {
  GridBuildStatus status = GridBuildStatus::built;
  // With pointNotConvertible: the index of the point that failed.
  std::size_t point = 0;
  // With triangulationFailed: the triangulator's explanation.
  std::string detail;
  // When built: one per point, the residual of each control point (N = 0 where
  // the new grid gives no correction, as it lies outside it or next to nodes
  // without value).
  std::vector<std::optional<double>> residuals;
  // When built without a grid for want of memory: the number of values the
  // system had no memory for (0 otherwise).
  std::int64_t unallocatedValues = 0;
  // When built: one per point, its longitude and latitude in degrees.
  std::vector<std::optional<GridPosition>> positions;
};

// Runs the computation. A point that the coordinate system cannot convert, or
// that converts to a non-finite position or correction, is pointNotConvertible;
// all GrdX (or all GrdY) equal is tooFewPositions, as the points span no area.
// When built, the grid replaces the one in *grid (an empty grid when the
// rasterisation produced none); otherwise nothing is changed. Console lines go
// to the diagnostics sink.
GridBuildResult buildGridFromControlPoints(std::span<const HeightControlPoint> points,
                                           const CQaGeoCvt& cvt, double disX, double disY,
                                           CQaAltCvt* grid);

}  // namespace qageocvt
