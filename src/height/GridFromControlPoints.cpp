#include "height/GridFromControlPoints.h"

#include <qageocvt/QaAltCvt.h>
#include <qageocvt/QaGeoCvt.h>

#include <algorithm>
#include <cmath>

#include "geocvt/DistinctPositions.h"
#include "geocvt/GeoConstants.h"
#include "geocvt/PlaneExtent.h"
#include "height/DelaunayTriangulator.h"
#include "height/GridInterpolation.h"
#include "height/Tin2Dem.h"
#include "platform/Diagnostics.h"

namespace qageocvt {
namespace {

constexpr std::size_t kMinPoints = 3;
constexpr double kBaseStepPerDegree = 10000;      // base point: multiples of 0.0001 degree
constexpr double kMicro = 1000000;                // triangulation in micro-radians
constexpr float kTriangulationStep = 1000;        // ... cut to 0.001 micro-radian
constexpr double kSpacingStepPerDegree = 100000;  // spacings: multiples of 0.00001 degree
constexpr float kNearFill = 0.001f;
constexpr int kMargin = 2;

double cutToStep(double radians, double stepsPerDegree) {
  return std::floor(radians * kRadToDeg * stepsPerDegree) / stepsPerDegree * kDegToRad;
}

// Everything step A gathers from the points.
struct Gathered {
  std::vector<float> xy;           // micro-radians from the base, as converted
  std::vector<float> corrections;  // GrdZ converted minus AltZ
  double sum = 0;
  PlaneExtent extent;
  double baseLon = 0, baseLat = 0;
  DistinctPositions positions;
};

GridBuildResult gather(std::span<const HeightControlPoint> points, const CQaGeoCvt& cvt,
                       Gathered* g) {
  GridBuildResult result;
  for (std::size_t k = 0; k < points.size(); ++k) {
    const HeightControlPoint& p = points[k];
    if (!p.hasGrdX) continue;
    g->positions.add(p.grdX, p.grdY);
    g->extent.add(p.grdX, p.grdY);

    double lon = 0, lat = 0, h = 0;
    const bool converted = cvt.Cvt_Prj2LBH(p.grdX, p.grdY, p.grdZ, &lon, &lat, &h) != 0;
    if (!converted || !std::isfinite(lon) || !std::isfinite(lat) || !std::isfinite(h - p.altZ)) {
      result.status = GridBuildStatus::pointNotConvertible;
      result.point = k;
      return result;
    }
    if (g->xy.empty()) {
      g->baseLon = cutToStep(lon, kBaseStepPerDegree);
      g->baseLat = cutToStep(lat, kBaseStepPerDegree);
    }
    g->xy.push_back(static_cast<float>((lon - g->baseLon) * kMicro));
    g->xy.push_back(static_cast<float>((lat - g->baseLat) * kMicro));
    g->corrections.push_back(static_cast<float>(h - p.altZ));
    g->sum += h - p.altZ;
  }
  // Points that all share one GrdX (or one GrdY) span no area and give no spacing.
  const PlaneExtent& e = g->extent;
  if (!g->positions.enough() || !(e.maxX > e.minX) || !(e.maxY > e.minY))
    result.status = GridBuildStatus::tooFewPositions;
  return result;
}

// The triangulated coordinates: multiples of 0.001 micro-radian above the minimum.
std::vector<float> snapped(const std::vector<float>& xy, float xmin, float ymin) {
  std::vector<float> out(xy.size());
  for (std::size_t k = 0; k < xy.size(); k += 2) {
    out[k] = std::trunc((xy[k] - xmin) * kTriangulationStep) / kTriangulationStep;
    out[k + 1] = std::trunc((xy[k + 1] - ymin) * kTriangulationStep) / kTriangulationStep;
  }
  return out;
}

// Each spacing is the requested one in coordinate units turned into radians by
// the ratio of the angular extent to the coordinate extent.
void gridSpacings(const std::vector<float>& offsets, const Gathered& g, double disX, double disY,
                  float* dx, float* dy) {
  float minLon = offsets[0], maxLon = offsets[0], minLat = offsets[1], maxLat = offsets[1];
  for (std::size_t k = 0; k < offsets.size(); k += 2) {
    minLon = std::min(minLon, offsets[k]);
    maxLon = std::max(maxLon, offsets[k]);
    minLat = std::min(minLat, offsets[k + 1]);
    maxLat = std::max(maxLat, offsets[k + 1]);
  }
  *dx = static_cast<float>((maxLon - minLon) / ((g.extent.maxX - g.extent.minX) / disX));
  if (!(*dx > 0)) *dx = 1;
  *dy = static_cast<float>((maxLat - minLat) / ((g.extent.maxY - g.extent.minY) / disY));
  if (!(*dy > 0)) *dy = 1;
  if (std::fabs(disX - disY) < 1e-5) *dx = *dy = (*dx + *dy) / 2;
  *dx = static_cast<float>(cutToStep(*dx, kSpacingStepPerDegree));
  *dy = static_cast<float>(cutToStep(*dy, kSpacingStepPerDegree));
}

// The nodes at and around each control point take its correction: the nearest
// node always, its neighbours when they still hold (about) the fill value.
void markControlPoints(const Gathered& g, DemGrid& dem) {
  const auto node = [&dem](double column, double row) -> float* {
    if (!(column >= 0 && column < dem.columns && row >= 0 && row < dem.rows)) return nullptr;
    return &dem.values[static_cast<std::size_t>(row) * static_cast<std::size_t>(dem.columns) +
                       static_cast<std::size_t>(column)];
  };
  for (std::size_t k = 0; k < g.corrections.size(); ++k) {
    const float x = static_cast<float>(g.xy[2 * k] / kMicro);
    const float y = static_cast<float>(g.xy[2 * k + 1] / kMicro);
    const double column = std::trunc((x + g.baseLon - dem.originX) / dem.demDx + 0.5);
    const double row = std::trunc((y + g.baseLat - dem.originY) / dem.demDy + 0.5);
    const float correction = g.corrections[k];
    if (float* centre = node(column, row)) *centre = correction;
    for (double r = row - 1; r <= row + 1; ++r)
      for (double c = column - 1; c <= column + 1; ++c)
        if (float* v = node(c, r); v && std::fabs(*v - dem.fillValue) < kNearFill) *v = correction;
  }
}

// Hands the grid over in degrees. CQaAltCvt::Set_Cvt_Par takes an origin within
// its radian window as radians and anything else as degrees: an origin in the
// window goes as radians, one outside it (west of -pi, south of -pi/2, pushed
// there by the margin) goes as degrees, which lie outside the window as well.
// False when the grid had no memory for its copy of the values.
bool storeGrid(DemGrid& dem, CQaAltCvt* grid) {
  const double scale = inRadianWindow(dem.originX, dem.originY) ? 1 : kRadToDeg;
  grid->Set_Cvt_Par(dem.originX * scale, dem.originY * scale, dem.demDx * scale, dem.demDy * scale,
                    dem.columns, dem.rows, dem.values.data());
  double geometry = 0;
  int nLon = 0, nLat = 0;
  float* values = nullptr;
  grid->Get_Cvt_Par(&geometry, &geometry, &geometry, &geometry, &nLon, &nLat, &values);
  return values != nullptr;
}

// Each point's position and residual (N = 0 where the grid gives none, as
// CQaAltCvt answers).
void residuals(std::span<const HeightControlPoint> points, const CQaGeoCvt& cvt, CQaAltCvt& grid,
               GridBuildResult* result) {
  GridView view;
  float* values = nullptr;
  grid.Get_Cvt_Par(&view.lon0, &view.lat0, &view.dLon, &view.dLat, &view.nLon, &view.nLat, &values);
  if (values != nullptr)
    view.values = {values,
                   static_cast<std::size_t>(view.nLon) * static_cast<std::size_t>(view.nLat)};
  result->residuals.assign(points.size(), std::nullopt);
  result->positions.assign(points.size(), std::nullopt);
  for (std::size_t k = 0; k < points.size(); ++k) {
    const HeightControlPoint& p = points[k];
    if (!p.hasGrdX) continue;
    double lon = 0, lat = 0, h = 0;
    cvt.Cvt_Prj2LBH(p.grdX, p.grdY, p.grdZ, &lon, &lat, &h);
    const GridPosition position{lon * kRadToDeg, lat * kRadToDeg};
    result->positions[k] = position;
    const std::optional<float> n =
        interpolateCorrectionDegrees(view, position.lon, position.lat, NodeRule::belowNoValueMark);
    result->residuals[k] = p.altZ - (h - n.value_or(0.0f));
  }
}

}  // namespace

GridBuildResult buildGridFromControlPoints(std::span<const HeightControlPoint> points,
                                           const CQaGeoCvt& cvt, double disX, double disY,
                                           CQaAltCvt* grid) {
  GridBuildResult result;
  if (points.size() < kMinPoints) {
    result.status = GridBuildStatus::tooFewPoints;
    return result;
  }
  Gathered g;
  result = gather(points, cvt, &g);
  if (result.status != GridBuildStatus::built) return result;
  const std::size_t count = g.corrections.size();

  float xmin = g.xy[0], ymin = g.xy[1];
  for (std::size_t k = 0; k < g.xy.size(); k += 2) {
    xmin = std::min(xmin, g.xy[k]);
    ymin = std::min(ymin, g.xy[k + 1]);
  }
  std::vector<float> vertices = snapped(g.xy, xmin, ymin);
  Triangulation triangulation = triangulateDelaunay(vertices);
  if (!triangulation.ok) {
    result.status = GridBuildStatus::triangulationFailed;
    result.detail = triangulation.error;
    return result;
  }
  for (std::size_t k = 0; k < vertices.size(); k += 2) {
    vertices[k] += xmin;
    vertices[k + 1] += ymin;
  }
  diag::write("Output point sum: " + std::to_string(count) + " \n");

  for (float& v : vertices) v /= static_cast<float>(kMicro);
  DemGrid dem;
  dem.fillValue = static_cast<float>(g.sum / static_cast<double>(count));
  gridSpacings(vertices, g, disX, disY, &dem.demDx, &dem.demDy);

  Tin tin{std::move(vertices), g.corrections, std::move(triangulation.triangles)};
  if (Tin2Dem(tin, g.baseLon, g.baseLat, dem, kMargin)) {
    markControlPoints(g, dem);
    if (!storeGrid(dem, grid)) result.unallocatedValues = std::ssize(dem.values);
  } else {
    grid->Set_Cvt_Par(0, 0, dem.demDx, dem.demDy, 0, 0, nullptr);
    result.unallocatedValues = dem.unallocatedValues;
  }
  residuals(points, cvt, *grid, &result);
  return result;
}

}  // namespace qageocvt
