/*
 * Looks up a correction by bilinear interpolation between the four nodes around a point, using the
 * shared formulas with plain doubles. A lookup applies the unit rule, then checks the grid, the
 * cell and the corner nodes in that order, and any failed check ends it with nullopt. Nothing is
 * kept between calls.
 */
#include "height/GridInterpolation.h"

#include <cmath>

#include "geocvt/GeoConstants.h"
#include "simd/ScalarKit.h"
#include "height/GridInterpolation-inl.h"

namespace qageocvt {

bool nodeHasValue(double z) {
  return scalar::grid::nodeHasValue<ScalarKit>(z);
}

namespace {

bool takes(NodeRule rule, double z) {
  return rule == NodeRule::geoid ? nodeHasValue(z) : std::isfinite(z) && z < kNoValue;
}

}  // namespace

bool hasCells(const GridView& grid) {
  return grid.dLat > 0 && grid.dLon > 0 && grid.nLon >= 2 && grid.nLat >= 2 &&
         grid.values.size() ==
             static_cast<std::size_t>(grid.nLon) * static_cast<std::size_t>(grid.nLat);
}

bool inRadianWindow(double lon, double lat) {
  return scalar::grid::inRadianWindow<ScalarKit>(lon, lat);
}

std::optional<float> interpolateCorrection(const GridView& grid, double lon, double lat,
                                           NodeRule rule) {
  if (inRadianWindow(lon, lat)) {
    // Both values are converted or neither: (3, 1) becomes about (171.9, 57.3), while (3, 2) stays
    // in degrees because 2 exceeds pi/2.
    lon *= kRadToDeg;
    lat *= kRadToDeg;
  }
  return interpolateCorrectionDegrees(grid, lon, lat, rule);
}

std::optional<float> interpolateCorrectionDegrees(const GridView& grid, double lon, double lat,
                                                  NodeRule rule) {
  if (!hasCells(grid)) return std::nullopt;
  const auto cell = scalar::grid::position<ScalarKit>(grid, lon, lat);
  if (!cell.inside) return std::nullopt;
  // The inside test must come first: with nLon = 5 it keeps i at 3 or less, so node i + 1 exists.
  // A column of -0.4 truncates to cell 0 and is extrapolated from it.
  const int i = static_cast<int>(cell.column);
  const int j = static_cast<int>(cell.row);

  const std::size_t sw = static_cast<std::size_t>(j) * static_cast<std::size_t>(grid.nLon) +
                         static_cast<std::size_t>(i);
  const std::size_t nw = sw + static_cast<std::size_t>(grid.nLon);
  const double zSW = grid.values[sw];
  const double zSE = grid.values[sw + 1];
  const double zNW = grid.values[nw];
  const double zNE = grid.values[nw + 1];
  if (!takes(rule, zSW) || !takes(rule, zSE) || !takes(rule, zNW) || !takes(rule, zNE))
    return std::nullopt;

  return static_cast<float>(
      scalar::grid::bilinear<ScalarKit>(grid, i, j, lon, lat, zSW, zSE, zNW, zNE));
}

}  // namespace qageocvt
