/*
 * Turns a fitted surface into a regular longitude and latitude grid that covers a set of
 * positions. The extent of the positions is snapped to the spacing, the node counts follow from it
 * and are checked against the size limit, and then each node is projected and the surface
 * evaluated there.
 */
#include "height/SurfaceSampling.h"

#include <algorithm>
#include <cmath>

#include "geocvt/GeoConstants.h"
#include "height/GridLimits.h"

namespace qageocvt {
namespace {

// The part of a spacing within which a position counts as on a node.
constexpr double kOnNode = 1e-9;

}  // namespace

std::optional<SampledSurface> sampleSurface(const HeightSurface& surface, const CQaGeoCvt& system,
                                            std::span<const std::array<double, 2>> lonLat,
                                            double spacing, std::string* error) {
  if (lonLat.empty()) {
    *error = "no positions to sample the surface over";
    return std::nullopt;
  }
  // Written as a negated comparison so that NaN is refused too.
  if (!(spacing > 0) || !std::isfinite(spacing)) {
    *error = "the spacing must be a positive number of degrees";
    return std::nullopt;
  }
  double west = lonLat[0][0], east = west, south = lonLat[0][1], north = south;
  for (const auto& [lon, lat] : lonLat) {
    west = std::min(west, lon);
    east = std::max(east, lon);
    south = std::min(south, lat);
    north = std::max(north, lat);
  }
  SampledSurface grid;
  grid.spacing = spacing;
  // A position on a node's line (118 / 0.01 is 11800.000000000002) stays on it.
  const auto below = [spacing](double v) { return std::floor(v / spacing + kOnNode) * spacing; };
  // Counts the nodes needed to reach v, the first one included. From 118 to 118.025 at 0.01 the
  // quotient is 2.5, rounded up to 3, plus 1 gives 4 nodes, the last at 118.03.
  const auto after = [spacing](double from, double v) {
    return std::ceil((v - from) / spacing - kOnNode) + 1;
  };
  grid.lon0 = below(west);
  grid.lat0 = below(south);
  const double columns = after(grid.lon0, east);
  const double rows = after(grid.lat0, north);
  // Checked in double before the casts, since a tiny spacing could give counts that int cannot
  // hold.
  if (!(columns * rows <= static_cast<double>(kMaxGridValues))) {
    *error = "a spacing of " + std::to_string(spacing) + " degrees makes a grid of more than " +
             std::to_string(kMaxGridValues) + " values";
    return std::nullopt;
  }
  grid.nLon = static_cast<int>(columns);
  grid.nLat = static_cast<int>(rows);
  grid.values.resize(static_cast<std::size_t>(grid.nLon) * static_cast<std::size_t>(grid.nLat));
  for (int row = 0; row < grid.nLat; ++row) {
    for (int column = 0; column < grid.nLon; ++column) {
      // Each node is computed from its index rather than by adding the spacing repeatedly, so
      // rounding errors do not build up across the grid.
      const double lon = (grid.lon0 + column * spacing) * kDegToRad;
      const double lat = (grid.lat0 + row * spacing) * kDegToRad;
      double x = 0, y = 0, h = 0;
      const bool converted = system.Cvt_LBH2Prj(lon, lat, 0, &x, &y, &h) != 0;
      grid.values[static_cast<std::size_t>(row) * grid.nLon + column] =
          converted ? static_cast<float>(surface.anomaly(x, y)) : kNoValue;
    }
  }
  return grid;
}

}  // namespace qageocvt
