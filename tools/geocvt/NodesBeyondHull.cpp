#include "NodesBeyondHull.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace geocvt {
namespace {

// Nodes exactly one cell from the hull stay, up to the rounding of the degrees.
constexpr double kSlack = 1e-9;

struct Interval {
  double low = std::numeric_limits<double>::infinity();
  double high = -std::numeric_limits<double>::infinity();
  bool empty() const { return !(low <= high); }
  void add(double x) {
    low = std::min(low, x);
    high = std::max(high, x);
  }
};

// The columns (in cell units) that the hull covers between rows y0 and y1: the
// hull and the band are convex, so the hull's part in the band spans the
// columns of its edges clipped to the band.
Interval columnsInBand(const std::vector<PlanePoint>& hull, double y0, double y1) {
  Interval columns;
  for (std::size_t k = 0; k < hull.size(); ++k) {
    const PlanePoint& a = hull[k];
    const PlanePoint& b = hull[(k + 1) % hull.size()];
    double t0 = 0, t1 = 1;
    const double dy = b.y - a.y;
    if (dy == 0) {
      if (a.y < y0 || a.y > y1) continue;
    } else {
      const double ta = (y0 - a.y) / dy, tb = (y1 - a.y) / dy;
      t0 = std::max(t0, std::min(ta, tb));
      t1 = std::min(t1, std::max(ta, tb));
      if (t0 > t1) continue;
    }
    columns.add(a.x + t0 * (b.x - a.x));
    columns.add(a.x + t1 * (b.x - a.x));
  }
  return columns;
}

// Calls beyond(index) for every node beyond one cell from the hull.
template <typename Visit>
long long visitNodesBeyondHull(const qageocvt::GridView& grid, std::span<const PlanePoint> points,
                               Visit beyond) {
  std::vector<PlanePoint> cells;  // the points in cell units from the first node
  cells.reserve(points.size());
  for (const PlanePoint& p : points)
    cells.push_back({(p.x - grid.lon0) / grid.dLon, (p.y - grid.lat0) / grid.dLat});
  const std::vector<PlanePoint> hull = convexHull(cells);
  long long count = 0;
  for (int j = 0; j < grid.nLat; ++j) {
    const Interval columns = columnsInBand(hull, j - 1 - kSlack, j + 1 + kSlack);
    for (int i = 0; i < grid.nLon; ++i) {
      if (!columns.empty() && i + 1 + kSlack >= columns.low && i - 1 - kSlack <= columns.high)
        continue;
      beyond(static_cast<std::size_t>(j) * static_cast<std::size_t>(grid.nLon) +
             static_cast<std::size_t>(i));
      ++count;
    }
  }
  return count;
}

}  // namespace

long long countNodesBeyondHull(const qageocvt::GridView& grid, std::span<const PlanePoint> points) {
  return visitNodesBeyondHull(grid, points, [](std::size_t) {});
}

long long clearNodesBeyondHull(const qageocvt::GridView& grid, std::span<const PlanePoint> points,
                               float* values) {
  return visitNodesBeyondHull(grid, points,
                              [values](std::size_t node) { values[node] = qageocvt::kNoValue; });
}

}  // namespace geocvt
