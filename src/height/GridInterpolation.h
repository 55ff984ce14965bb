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

// The largest correction, in metres, that a node can hold: the geoid lies within
// about 110 m of the ellipsoid everywhere, so a node beyond this carries no
// geoid's correction (PROJ's vgridshift takes such GTX nodes as no data too).
inline constexpr double kLargestCorrection = 1000;

// Which nodes a lookup takes as corrections.
enum class NodeRule {
  // CQaAltCvt's own: every finite node below kNoValue.
  belowNoValueMark,
  // The conversion chain's, the GTX export's and the pictures': nodeHasValue.
  geoid,
};

// False for a node without a value: beyond +-kLargestCorrection (so also at or
// above kNoValue), or not finite.
bool nodeHasValue(double z);

// True when the grid has at least one cell: positive spacings (not NaN), two
// nodes or more in each direction and a value for every node.
bool hasCells(const GridView& grid);

// True when (lon, lat) lies in the radian window of the unit rule.
bool inRadianWindow(double lon, double lat);

// The correction at a point, or nullopt where the grid has none: no grid, a
// non-positive spacing or count, a point outside the cells (a point less than a
// spacing west or south of the origin still uses the first cell), or a corner of
// the cell that the rule takes as without value.
std::optional<float> interpolateCorrection(const GridView& grid, double lon, double lat,
                                           NodeRule rule);

// The same for a point given in degrees, whatever its range (no unit rule).
std::optional<float> interpolateCorrectionDegrees(const GridView& grid, double lon, double lat,
                                                  NodeRule rule);

}  // namespace qageocvt
