#include "height/GridInterpolation.h"

#include <cmath>

#include "geocvt/GeoConstants.h"

namespace qageocvt {

bool nodeHasValue(double z) {
  return std::fabs(z) <= kLargestCorrection;  // NaN fails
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
  return lon > -kPi && lon < kPi && lat > -kHalfPi && lat < kHalfPi;
}

std::optional<float> interpolateCorrection(const GridView& grid, double lon, double lat,
                                           NodeRule rule) {
  if (inRadianWindow(lon, lat)) {
    lon *= kRadToDeg;
    lat *= kRadToDeg;
  }
  return interpolateCorrectionDegrees(grid, lon, lat, rule);
}

std::optional<float> interpolateCorrectionDegrees(const GridView& grid, double lon, double lat,
                                                  NodeRule rule) {
  if (!hasCells(grid)) return std::nullopt;
  // The cell index is the quotient truncated toward zero; only cells 0 .. n-2
  // exist. Written so that NaN points have no value either.
  const double column = (lon - grid.lon0) / grid.dLon;
  const double row = (lat - grid.lat0) / grid.dLat;
  if (!(column > -1 && column < grid.nLon - 1) || !(row > -1 && row < grid.nLat - 1))
    return std::nullopt;
  const int i = static_cast<int>(column);
  const int j = static_cast<int>(row);

  const std::size_t sw = static_cast<std::size_t>(j) * static_cast<std::size_t>(grid.nLon) +
                         static_cast<std::size_t>(i);
  const std::size_t nw = sw + static_cast<std::size_t>(grid.nLon);
  const double zSW = grid.values[sw];
  const double zSE = grid.values[sw + 1];
  const double zNW = grid.values[nw];
  const double zNE = grid.values[nw + 1];
  if (!takes(rule, zSW) || !takes(rule, zSE) || !takes(rule, zNW) || !takes(rule, zNE))
    return std::nullopt;

  const double fx = (lon - (i * grid.dLon + grid.lon0)) / grid.dLon;
  const double fy = (lat - (j * grid.dLat + grid.lat0)) / grid.dLat;
  return static_cast<float>((1 - fx) * (1 - fy) * zSW + fx * (1 - fy) * zSE + (1 - fx) * fy * zNW +
                            fx * fy * zNE);
}

}  // namespace qageocvt
