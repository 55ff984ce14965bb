// Bilinear interpolation in a height-correction grid held in degrees (see
// CQaAltCvt for the layout), with the library's unit rule for the query point:
// a longitude strictly within (-pi, pi) together with a latitude strictly within
// (-pi/2, pi/2) is taken as radians, anything else as degrees.
#pragma once

#include <optional>
#include <span>

namespace qageocvt {

struct GridView {
  double lon0 = 0, lat0 = 0, dLon = 0, dLat = 0;
  int nLon = 0, nLat = 0;
  std::span<const float> values;  // nLon * nLat, or empty
};

// Node values at or above this mark nodes without a value.
inline constexpr float kNoValue = 9998.0f;

// False for a node without a value: at or above kNoValue, or not finite (a NaN
// or infinite node carries no correction either).
bool nodeHasValue(double z);

// True when the grid has at least one cell: positive spacings (not NaN), two
// nodes or more in each direction and a value for every node.
bool hasCells(const GridView& grid);

// True when (lon, lat) lies in the radian window of the unit rule.
bool inRadianWindow(double lon, double lat);

// The correction at a point, or nullopt where the grid has none: no grid, a
// non-positive spacing or count, a point outside the cells (a point less than a
// spacing west or south of the origin still uses the first cell), or a corner of
// the cell without a value (nodeHasValue).
std::optional<float> interpolateCorrection(const GridView& grid, double lon, double lat);

// The same for a point given in degrees, whatever its range (no unit rule).
std::optional<float> interpolateCorrectionDegrees(const GridView& grid, double lon, double lat);

}  // namespace qageocvt
