// The grid computed from control points: messages, spacings, marking, residuals
// and the reproduction of a planar correction.
#include "height/GridFromControlPoints.h"

#include <qageocvt/QaAltCvt.h>
#include <qageocvt/QaGeoCvt.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "support/CapturedDiagnostics.h"

using namespace qageocvt;
using test::CapturedDiagnostics;

namespace {

constexpr double kDegToRad = 0.017453292519943295;
constexpr double kWgs84A = 6378137.0, kWgs84B = 6356752.314245179;

CQaGeoCvt geodeticSystem() {
  CQaGeoCvt cvt;
  cvt.Set_Cvt_Par(0, 0, kWgs84A, kWgs84B, 0, 0, 0, 0, 1, 0, nullptr);
  return cvt;
}

CQaGeoCvt utm50() {
  CQaGeoCvt cvt;
  cvt.Set_Cvt_Par(0, 3, kWgs84A, kWgs84B, 0, 117 * kDegToRad, 500000, 0, 0.9996, 0, nullptr);
  return cvt;
}

HeightControlPoint row(const std::string& id, double x, double y, double z, double alt) {
  return {id, x, y, z, alt};
}

using Points = std::vector<HeightControlPoint>;

struct Grid {
  double lon0 = 0, lat0 = 0, dLon = 0, dLat = 0;
  int nLon = 0, nLat = 0;
  float* values = nullptr;
  float at(int i, int j) const { return values[static_cast<std::size_t>(j) * nLon + i]; }
  // Index of the node nearest to a point in degrees.
  int column(double lon) const { return static_cast<int>(std::lround((lon - lon0) / dLon)); }
  int row(double lat) const { return static_cast<int>(std::lround((lat - lat0) / dLat)); }
};

Grid gridOf(CQaAltCvt& cvt) {
  Grid g;
  cvt.Get_Cvt_Par(&g.lon0, &g.lat0, &g.dLon, &g.dLat, &g.nLon, &g.nLat, &g.values);
  return g;
}

// A grid the failing runs must leave alone.
CQaAltCvt previousGrid() {
  std::vector<float> v = {1, 2, 3, 4};
  CQaAltCvt cvt;
  cvt.Set_Cvt_Par(100, 30, 1, 1, 2, 2, v.data());
  return cvt;
}

// Three points of a right triangle in degrees; corrections (GrdZ - AltZ) 1, 2, 6.
Points triangle() {
  return {row("A", 116.0, 39.0, 101, 100), row("B", 116.1, 39.0, 102, 100),
          row("C", 116.0, 39.1, 106, 100)};
}

TEST(GridFromControlPoints, MessagesLeaveEverythingAsItWas) {
  const HeightControlPoint a = row("A", 116.0, 39.0, 101, 100), b = row("B", 116.1, 39.0, 102, 100),
                           c = row("C", 116.0, 39.1, 106, 100);
  HeightControlPoint emptyX = c;
  emptyX.hasGrdX = false;
  HeightControlPoint nearA = row("A2", 116.0 + 5e-10, 39.0 - 5e-10, 101, 100);
  HeightControlPoint sameXAsA = row("D", 116.0, 39.2, 106, 100);
  HeightControlPoint onLine = row("E", 116.2, 39.2, 106, 100);
  HeightControlPoint onLine2 = row("F", 116.1, 39.1, 106, 100);
  HeightControlPoint sameXAsA2 = row("G", 116.0, 39.3, 106, 100);
  using S = GridBuildStatus;
  struct Case {
    const char* name;
    Points points;
    CQaGeoCvt cvt;
    GridBuildStatus status;
    std::size_t badPoint;
  };
  const Case cases[] = {
      {"two rows", {a, b}, geodeticSystem(), S::tooFewPoints, 0},
      {"two rows and one without GrdX", {a, b, emptyX}, geodeticSystem(), S::tooFewPositions, 0},
      {"two at one position (1e-9)", {a, b, nearA}, geodeticSystem(), S::tooFewPositions, 0},
      {"all on one GrdX", {a, sameXAsA, sameXAsA2}, geodeticSystem(), S::tooFewPositions, 0},
      {"collinear", {a, onLine2, onLine}, geodeticSystem(), S::triangulationFailed, 0},
      {"point the projection rejects",
       {row("A", 400000, 4400000, 1, 0), row("B", 450000, 4400000, 1, 0),
        row("far", 3500000, 4420000, 1, 0), row("C", 420000, 4450000, 1, 0)},
       utm50(),
       S::pointNotConvertible,
       2},
      {"correction not finite",
       {a, b, row("C", 116.0, 39.1, 106, INFINITY)},
       geodeticSystem(),
       S::pointNotConvertible,
       2},
  };
  for (const Case& c : cases) {
    CQaAltCvt grid = previousGrid();
    const GridBuildResult result = buildGridFromControlPoints(c.points, c.cvt, 0.01, 0.01, &grid);
    EXPECT_EQ(result.status, c.status) << c.name;
    if (c.status == S::pointNotConvertible) EXPECT_EQ(result.point, c.badPoint) << c.name;
    EXPECT_TRUE(result.residuals.empty()) << c.name;
    Grid g = gridOf(grid);
    EXPECT_EQ(g.nLon, 2) << c.name;
    EXPECT_EQ(g.lon0, 100.0) << c.name;
    if (c.status == S::triangulationFailed) EXPECT_FALSE(result.detail.empty()) << c.name;
  }
}

TEST(GridFromControlPoints, ThreePointsGiveOneTriangleWithMarginsAndMarks) {
  CapturedDiagnostics diagnostics;
  const Points points = triangle();
  CQaAltCvt cvt;
  // 0.010005 degrees requested: cut to the 0.00001-degree step, the spacing is
  // 0.01, so the three points sit on nodes (up to the float origin of the grid).
  const GridBuildResult result =
      buildGridFromControlPoints(points, geodeticSystem(), 0.010005, 0.010005, &cvt);
  ASSERT_EQ(result.status, GridBuildStatus::built) << result.detail;
  EXPECT_NE(diagnostics.text().find("Output point sum: 3 \n"), std::string::npos);
  EXPECT_NE(diagnostics.text().find("Tin2Dem... demDx= "), std::string::npos);

  const Grid g = gridOf(cvt);
  ASSERT_NE(g.values, nullptr);
  // Degrees, spacings on multiples of 0.00001 degree.
  EXPECT_NEAR(g.dLon, 0.01, 1e-7);
  EXPECT_NEAR(g.dLat, 0.01, 1e-7);
  EXPECT_NEAR(g.dLon / 1e-5, std::round(g.dLon / 1e-5), 1e-3);
  // At least two nodes beyond the bounding box on every side.
  int west = 0, east = 0, south = 0, north = 0;
  for (int i = 0; i < g.nLon; ++i) {
    west += g.lon0 + i * g.dLon < 116.0 - 1e-6;
    east += g.lon0 + i * g.dLon > 116.1 + 1e-6;
  }
  for (int j = 0; j < g.nLat; ++j) {
    south += g.lat0 + j * g.dLat < 39.0 - 1e-6;
    north += g.lat0 + j * g.dLat > 39.1 + 1e-6;
  }
  EXPECT_GE(west, 2);
  EXPECT_GE(east, 2);
  EXPECT_GE(south, 2);
  EXPECT_GE(north, 2);

  // Unpainted nodes hold the mean (1 + 2 + 6) / 3; those next to a control point
  // hold its correction.
  EXPECT_FLOAT_EQ(g.at(0, 0), 3.0f);
  EXPECT_FLOAT_EQ(g.at(g.nLon - 1, g.nLat - 1), 3.0f);
  const struct {
    double lon, lat;
    float correction;
  } marks[] = {{116.0, 39.0, 1}, {116.1, 39.0, 2}, {116.0, 39.1, 6}};
  for (const auto& p : marks) {
    const int i = g.column(p.lon), j = g.row(p.lat);
    EXPECT_NEAR(g.at(i, j), p.correction, 1e-4) << p.lon << "," << p.lat;
    EXPECT_NEAR(g.at(i - 1, j - 1), p.correction, 1e-4)
        << "south-west of " << p.lon << "," << p.lat;
  }
  EXPECT_NEAR(g.at(g.column(116.1) + 1, g.row(39.1) + 1), 3.0f, 1e-6)
      << "open node away from points";

  // Residuals: the points sit on nodes, so they are 0 up to the float precision
  // of the grid's origin (about 1e-5 degree, 0.1 % of a cell).
  ASSERT_EQ(result.residuals.size(), points.size());
  for (std::size_t k = 0; k < points.size(); ++k) {
    ASSERT_TRUE(result.residuals[k]) << points[k].id;
    EXPECT_NEAR(*result.residuals[k], 0.0, 1e-3) << points[k].id;
  }
}

TEST(GridFromControlPoints, RowsWithoutGrdXAreIgnored) {
  Points points = triangle();
  HeightControlPoint ignored = row("X", 116.05, 39.05, 500, 0);
  ignored.hasGrdX = false;
  points.insert(points.begin() + 1, ignored);
  CQaAltCvt cvt;
  const GridBuildResult result =
      buildGridFromControlPoints(points, geodeticSystem(), 0.01, 0.01, &cvt);
  ASSERT_EQ(result.status, GridBuildStatus::built);
  EXPECT_FLOAT_EQ(gridOf(cvt).at(0, 0), 3.0f) << "the mean leaves the point out";
  ASSERT_EQ(result.residuals.size(), 4u);
  EXPECT_FALSE(result.residuals[1]) << "no residual without GrdX";
  EXPECT_TRUE(result.residuals[0]);
}

// A grid whose margin reaches past -180 degrees of longitude or -90 of latitude
// is still held in degrees where its points are; every point gets a correction.
TEST(GridFromControlPoints, GridsPastTheWestAndSouthEndsStayInDegrees) {
  const struct {
    const char* name;
    Points points;
    double lon0, lat0;  // hand: the first point cut to 0.0001 degree, less two 0.00999 spacings
  } cases[] = {
      {"west of -180",
       {row("A", -179.99, 10, 130, 100), row("B", -179.9, 10, 130, 100),
        row("C", -179.95, 10.1, 130, 100)},
       -180.0098,
       9.9800},
      {"south of -90",
       {row("A", 20, -89.99, 130, 100), row("B", 20.1, -89.99, 130, 100),
        row("C", 20.05, -89.9, 130, 100)},
       19.9800,
       -90.0099},
  };
  for (const auto& c : cases) {
    CQaAltCvt cvt;
    const GridBuildResult result =
        buildGridFromControlPoints(c.points, geodeticSystem(), 0.01, 0.01, &cvt);
    ASSERT_EQ(result.status, GridBuildStatus::built) << c.name;
    const Grid g = gridOf(cvt);
    EXPECT_NEAR(g.lon0, c.lon0, 1e-3) << c.name;
    EXPECT_NEAR(g.lat0, c.lat0, 1e-3) << c.name;
    EXPECT_NEAR(g.dLon, 0.00999, 1e-6) << c.name;
    for (std::size_t k = 0; k < c.points.size(); ++k) {
      ASSERT_TRUE(result.residuals[k]) << c.name << " " << c.points[k].id;
      EXPECT_NEAR(*result.residuals[k], 0.0, 1e-4) << c.name << " " << c.points[k].id;
    }
  }
}

// Corrections of 9998 m or more mark nodes without value: the points get none,
// and their residual takes N = 0; their positions are given in degrees.
TEST(GridFromControlPoints, PointsWithoutCorrectionTakeNoCorrection) {
  const Points points = {row("A", 116.0, 39.0, 10100, 100), row("B", 116.1, 39.0, 10100, 100),
                         row("C", 116.0, 39.1, 10100, 100)};
  CQaAltCvt cvt;
  const GridBuildResult result =
      buildGridFromControlPoints(points, geodeticSystem(), 0.01, 0.01, &cvt);
  ASSERT_EQ(result.status, GridBuildStatus::built);
  for (std::size_t k = 0; k < points.size(); ++k) {
    ASSERT_TRUE(result.residuals[k]) << k;
    EXPECT_NEAR(*result.residuals[k], -10000.0, 1e-6) << k << ": N = 0 where the grid gives none";
    ASSERT_TRUE(result.positions[k]) << k;
    EXPECT_NEAR(result.positions[k]->lon, points[k].grdX, 1e-9) << k;
    EXPECT_NEAR(result.positions[k]->lat, points[k].grdY, 1e-9) << k;
  }
}

TEST(GridFromControlPoints, EqualSpacingsAreAveragedOthersComputedApart) {
  // A UTM block of 20 km x 10 km; spacings in metres turned into degrees.
  const CQaGeoCvt cvt = utm50();
  Points rows;
  double lonMin = 1e9, lonMax = -1e9, latMin = 1e9, latMax = -1e9;
  for (double e : {400000.0, 420000.0})
    for (double n : {4400000.0, 4410000.0}) {
      rows.push_back(row("P", e, n, 10, 0));
      double lon, lat, h;
      ASSERT_EQ(cvt.Cvt_Prj2LBH(e, n, 0, &lon, &lat, &h), 1);
      lonMin = std::min(lonMin, lon / kDegToRad);
      lonMax = std::max(lonMax, lon / kDegToRad);
      latMin = std::min(latMin, lat / kDegToRad);
      latMax = std::max(latMax, lat / kDegToRad);
    }
  // Hand calculation of the uncut spacings: angular extent / (extent / D).
  const double lon100 = (lonMax - lonMin) / (20000.0 / 100),
               lat100 = (latMax - latMin) / (10000.0 / 100);
  const double lat200 = (latMax - latMin) / (10000.0 / 200);
  {
    CQaAltCvt grid;
    ASSERT_EQ(buildGridFromControlPoints(rows, cvt, 100, 100, &grid).status,
              GridBuildStatus::built);
    const Grid g = gridOf(grid);
    EXPECT_EQ(g.dLon, g.dLat);
    EXPECT_NEAR(g.dLon, (lon100 + lat100) / 2, 1.1e-5);
    EXPECT_NEAR(g.dLon / 1e-5, std::round(g.dLon / 1e-5), 1e-3);
  }
  {
    CQaAltCvt grid;
    ASSERT_EQ(buildGridFromControlPoints(rows, cvt, 100, 200, &grid).status,
              GridBuildStatus::built);
    const Grid g = gridOf(grid);
    EXPECT_NEAR(g.dLon, lon100, 1.1e-5);
    EXPECT_NEAR(g.dLat, lat200, 1.1e-5);
    EXPECT_GT(std::fabs(g.dLon - g.dLat), 1e-4);
  }
}

TEST(GridFromControlPoints, PlanarCorrectionIsReproducedInsideTheHull) {
  // Control points on a 50 km block of UTM zone 50 whose correction is a plane
  // in longitude and latitude; the grid must give the plane at every node inside
  // the hull within 1 mm.
  const CQaGeoCvt cvt = utm50();
  const double lon0 = 116.2, lat0 = 39.6, lonSpan = 0.58, latSpan = 0.45;
  auto plane = [&](double lon, double lat) {
    return -8.0 + 1.0 * (lon - lon0) - 0.8 * (lat - lat0);
  };
  Points rows;
  int id = 0;
  for (int a = 0; a <= 12; ++a)
    for (int b = 0; b <= 10; ++b) {
      // Corners first and exactly; inner points slightly irregular.
      const double fx = a / 12.0 + ((a % 12) && (b % 10) ? 0.013 * ((a * 7 + b * 3) % 5 - 2) : 0);
      const double fy = b / 10.0 + ((a % 12) && (b % 10) ? 0.011 * ((a * 3 + b * 5) % 5 - 2) : 0);
      const double lon = (lon0 + fx * lonSpan) * kDegToRad, lat = (lat0 + fy * latSpan) * kDegToRad;
      double e, n, z;
      ASSERT_EQ(cvt.Cvt_LBH2Prj(lon, lat, 50.0, &e, &n, &z), 1);
      const double alt = 50.0 - plane(lon / kDegToRad, lat / kDegToRad);
      rows.push_back(row("P" + std::to_string(id++), e, n, 50.0, alt));
    }
  CQaAltCvt grid;
  const GridBuildResult result = buildGridFromControlPoints(rows, cvt, 50, 50, &grid);
  ASSERT_EQ(result.status, GridBuildStatus::built) << result.detail;
  const Grid g = gridOf(grid);
  ASSERT_NE(g.values, nullptr);
  int inside = 0;
  double worst = 0;
  const double inset = 1e-7;  // degrees, about a centimetre
  for (int j = 0; j < g.nLat; ++j)
    for (int i = 0; i < g.nLon; ++i) {
      const double lon = g.lon0 + i * g.dLon, lat = g.lat0 + j * g.dLat;
      if (lon <= lon0 + inset || lon >= lon0 + lonSpan - inset || lat <= lat0 + inset ||
          lat >= lat0 + latSpan - inset)
        continue;
      ++inside;
      const double error = std::fabs(g.at(i, j) - plane(lon, lat));
      worst = std::max(worst, error);
      ASSERT_LT(error, 1e-3) << "node " << i << "," << j << " at " << lon << "," << lat;
    }
  EXPECT_GT(inside, 100000);
  for (std::size_t k = 0; k < rows.size(); ++k)
    EXPECT_LT(std::fabs(*result.residuals[k]), 1e-3) << rows[k].id;
  RecordProperty("worst_error_m", std::to_string(worst));
}

}  // namespace
