#include "height/Tin2Dem.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "height/GridLimits.h"
#include "platform/Diagnostics.h"
#include "platform/WinFormat.h"

namespace qageocvt {
namespace {

// A node below this counts as unpainted when gaps are filled.
constexpr float kPaintedAbove = -9999.0f;
// Rows and slopes: a difference below this is zero.
constexpr double kRowTolerance = 1e-10;
// Span starts: tolerance in column units, then in coordinate units.
constexpr double kColumnTolerance = 0.0001;
constexpr double kStartTolerance = 0.0001;
// Span ends reach this far beyond the crossing.
constexpr double kEndReach = 0.0002;
// Spacing check: the extent must hold at least this many spacings.
constexpr double kMinSpacingsInExtent = 2;
constexpr float kMaxSpacingRatio = 10;

struct Extent {
  double minX, maxX, minY, maxY, minV;
};

bool isWellFormed(const Tin& tin) {
  const std::size_t points = tin.values.size();
  if (tin.xy.size() != 2 * points || tin.triangles.size() % 3 != 0) return false;
  auto finite = [](float v) { return std::isfinite(v); };
  if (!std::all_of(tin.xy.begin(), tin.xy.end(), finite) ||
      !std::all_of(tin.values.begin(), tin.values.end(), finite))
    return false;
  return std::all_of(tin.triangles.begin(), tin.triangles.end(),
                     [points](int k) { return k >= 0 && static_cast<std::size_t>(k) < points; });
}

Extent extentOf(const Tin& tin) {
  Extent e{tin.xy[0], tin.xy[0], tin.xy[1], tin.xy[1], tin.values[0]};
  for (std::size_t k = 0; k < tin.values.size(); ++k) {
    const double x = tin.xy[2 * k], y = tin.xy[2 * k + 1];
    e.minX = std::min(e.minX, x);
    e.maxX = std::max(e.maxX, x);
    e.minY = std::min(e.minY, y);
    e.maxY = std::max(e.maxY, y);
    e.minV = std::min<double>(e.minV, tin.values[k]);
  }
  return e;
}

// When the extent holds fewer than two spacings, the spacing becomes a
// hundredth of the smaller extent (cut to whole hundredths), or a tenth of
// itself when that would shrink it more than tenfold.
void fitSpacings(const Extent& e, DemGrid& grid) {
  if ((e.maxX - e.minX) / grid.demDx >= kMinSpacingsInExtent &&
      (e.maxY - e.minY) / grid.demDy >= kMinSpacingsInExtent)
    return;
  const float hx = static_cast<float>(std::trunc((e.maxX - e.minX) * 100)) / 10000.0f;
  const float hy = static_cast<float>(std::trunc((e.maxY - e.minY) * 100)) / 10000.0f;
  const float h = std::min(hx, hy);
  if (h == 0 || grid.demDx / h > kMaxSpacingRatio || grid.demDy / h > kMaxSpacingRatio) {
    grid.demDx /= 10;
    grid.demDy /= 10;
  } else {
    grid.demDx = h;
    grid.demDy = h;
  }
}

// The anchor is a whole multiple of the spacing, on the side of zero.
double anchor(double minimum, double base, float spacing) {
  return static_cast<double>(static_cast<float>(std::trunc((minimum + base) / spacing)) * spacing);
}

class Raster {
 public:
  Raster(int c0, int r0, int c1, int r1, std::vector<float>& values)
      : m_c0(c0), m_r0(r0), m_c1(c1), m_r1(r1), m_values(values) {}

  int columns() const { return m_c1 - m_c0; }
  int rows() const { return m_r1 - m_r0; }
  int endColumn() const { return m_c1; }
  int endRow() const { return m_r1; }

  // Node at absolute column i and row j; null outside the grid.
  float* node(int i, int j) {
    if (i < m_c0 || i >= m_c1 || j < m_r0 || j >= m_r1) return nullptr;
    return &m_values[static_cast<std::size_t>(j - m_r0) * static_cast<std::size_t>(columns()) +
                     static_cast<std::size_t>(i - m_c0)];
  }

 private:
  int m_c0, m_r0, m_c1, m_r1;
  std::vector<float>& m_values;
};

void paintTriangle(const Tin& tin, const int* corners, const Extent& e, float dx, float dy,
                   Raster& raster) {
  float X[4], Y[4], Z[4];
  for (int k = 0; k < 3; ++k) {
    const std::size_t p = static_cast<std::size_t>(corners[k]);
    X[k] = tin.xy[2 * p];
    Y[k] = tin.xy[2 * p + 1];
    Z[k] = tin.values[p];
  }
  X[3] = X[0];
  Y[3] = Y[0];
  Z[3] = Z[0];

  const float ymin = std::min({Y[0], Y[1], Y[2]});
  const float ymax = std::max({Y[0], Y[1], Y[2]});
  int j = static_cast<int>(ymin / dy);
  if (j < 0) {
    j = 0;
  } else if (j >= raster.endRow()) {
    return;
  }

  float inverseSlope[3];
  for (int k = 0; k < 3; ++k)
    inverseSlope[k] =
        std::fabs(Y[k + 1] - Y[k]) > kRowTolerance ? (X[k + 1] - X[k]) / (Y[k + 1] - Y[k]) : 0.0f;

  const double dX0 = X[1] - X[0], dY0 = Y[1] - Y[0], dZ0 = Z[1] - Z[0];
  const double dX1 = X[2] - X[1], dY1 = Y[2] - Y[1], dZ1 = Z[2] - Z[1];
  const double D = dX0 * dY1 - dX1 * dY0;
  if (D == 0) {
    diag::write("area = " + formatFixed(D, 6) + "\n");
    return;
  }

  for (float y = static_cast<float>(j) * dy; y < ymax + kRowTolerance && j < raster.endRow();
       y += dy, ++j) {
    float crossing[2];
    int found = 0;
    for (int k = 0; k < 3 && found < 2; ++k) {
      if (std::fabs(Y[k] - y) < kRowTolerance)
        crossing[found++] = X[k];
      else if ((Y[k] - y) * (Y[k + 1] - y) < 0)
        crossing[found++] = X[k] + (y - Y[k]) * inverseSlope[k];
    }
    if (found == 0) continue;
    if (found == 1) crossing[1] = crossing[0];
    const float xa = std::min(crossing[0], crossing[1]);
    const float xb = std::max(crossing[0], crossing[1]);

    // First column: the quotient truncated toward zero, moved on when the
    // crossing lies beyond that node. Far-off quotients are cut to a range in
    // which the outcome (column 0, or no column) is the same.
    const double start = static_cast<double>(xa / dx) - kColumnTolerance;
    if (!(start < raster.endColumn())) continue;
    int i = static_cast<int>(std::max(start, -2.0));
    if (xa > static_cast<float>(i) * dx + kStartTolerance) ++i;
    if (i < 0) {
      i = 0;
    } else if (i >= raster.endColumn()) {
      continue;
    }
    const double xe = std::min<double>(xb, e.maxX) + kEndReach;
    for (float x = static_cast<float>(i) * dx; x < xe && i < raster.endColumn(); x += dx, ++i) {
      float* target = raster.node(i, j);
      if (target == nullptr) continue;
      const double px = X[0] - x, py = Y[0] - y;
      *target = static_cast<float>(
          e.minV + Z[0] + (-dZ0 * (px * dY1 - dX1 * py) + dZ1 * (px * dY0 - dX0 * py)) / D);
    }
  }
}

// A node between two painted nodes of the rows below and above takes their mean.
void fillVerticalGaps(std::vector<float>& values, int columns, int rows) {
  const auto at = [&](int c, int r) -> float& {
    return values[static_cast<std::size_t>(r) * static_cast<std::size_t>(columns) +
                  static_cast<std::size_t>(c)];
  };
  for (int r = 1; r <= rows - 2; ++r)
    for (int c = 0; c < columns; ++c)
      if (at(c, r) < kPaintedAbove && at(c, r + 1) > kPaintedAbove && at(c, r - 1) > kPaintedAbove)
        at(c, r) = (at(c, r + 1) + at(c, r - 1)) / 2;
}

}  // namespace

bool Tin2Dem(Tin& tin, double baseX, double baseY, DemGrid& grid, int margin) {
  diag::write("Tin2Dem... demDx= " + formatFixed(grid.demDx, 6) +
              " demDy = " + formatFixed(grid.demDy, 6) + "\n");
  if (tin.values.size() <= 2 || !isWellFormed(tin)) return false;
  if (!std::isfinite(baseX) || !std::isfinite(baseY)) return false;
  if (!(grid.demDx > 0) || !(grid.demDy > 0) || !std::isfinite(grid.demDx) ||
      !std::isfinite(grid.demDy))
    return false;
  Extent e = extentOf(tin);
  // All points on a line parallel to an axis leave no area to rasterise.
  if (!(e.maxX > e.minX) || !(e.maxY > e.minY)) return false;

  fitSpacings(e, grid);
  const float dx = grid.demDx, dy = grid.demDy;
  if (!(dx > 0) || !(dy > 0)) return false;
  const double originX = anchor(e.minX, baseX, dx);
  const double originY = anchor(e.minY, baseY, dy);

  for (std::size_t k = 0; k < tin.values.size(); ++k) {
    tin.xy[2 * k] = static_cast<float>(tin.xy[2 * k] + baseX - originX);
    tin.xy[2 * k + 1] = static_cast<float>(tin.xy[2 * k + 1] + baseY - originY);
    tin.values[k] = static_cast<float>(tin.values[k] - e.minV);
  }
  e.minX += baseX - originX;
  e.maxX += baseX - originX;
  e.minY += baseY - originY;
  e.maxY += baseY - originY;

  // Node ranges in indices counted from the anchor; a grid beyond the size limit
  // is refused like a failed allocation.
  const double c0 = std::trunc(e.minX / dx) - margin, r0 = std::trunc(e.minY / dy) - margin;
  const double c1 = std::trunc(e.maxX / dx) + 1 + margin, r1 = std::trunc(e.maxY / dy) + 1 + margin;
  const double columns = c1 - c0, rows = r1 - r0;
  if (!(columns > 3) || !(rows > 3)) return false;

  const bool fits = columns * rows <= static_cast<double>(kMaxGridValues) &&
                    std::fabs(c0) < INT32_MAX && std::fabs(c1) < INT32_MAX &&
                    std::fabs(r0) < INT32_MAX && std::fabs(r1) < INT32_MAX;
  std::vector<float> values;
  if (fits) {
    try {
      values.assign(static_cast<std::size_t>(columns * rows), kUnpainted);
    } catch (const std::bad_alloc&) {
      values.clear();
      grid.unallocatedValues = static_cast<std::int64_t>(columns * rows);
    }
  }
  if (values.empty()) {
    diag::write("Error,Not Enought memory.\n");
    return false;
  }
  Raster raster(static_cast<int>(c0), static_cast<int>(r0), static_cast<int>(c1),
                static_cast<int>(r1), values);

  for (std::size_t t = 0; t + 2 < tin.triangles.size(); t += 3)
    paintTriangle(tin, &tin.triangles[t], e, dx, dy, raster);
  fillVerticalGaps(values, raster.columns(), raster.rows());

  grid.originX = static_cast<double>(static_cast<float>(c0) * dx) + originX;
  grid.originY = static_cast<double>(static_cast<float>(r0) * dy) + originY;
  grid.columns = raster.columns();
  grid.rows = raster.rows();
  if (grid.fillValue != kUnpainted)
    std::replace(values.begin(), values.end(), kUnpainted, grid.fillValue);
  grid.values = std::move(values);
  return true;
}

}  // namespace qageocvt
