// Height-anomaly surfaces fitted to control points: exact surfaces come back in
// a projected and in a geodetic system, the rules drop a blunder, and what
// cannot determine a surface is refused.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include <qageocvt/QaGeoCvt.h>

#include "height/HeightFitCalculation.h"

namespace {

using qageocvt::FitStatus;
using qageocvt::HeightControlPoint;
using qageocvt::SurfaceKind;

CQaGeoCvt gaussKruger() {
  CQaGeoCvt cvt;
  cvt.Set_Cvt_Par(1, 2, 6378245, 6356863.0187730473, 0, 117 * 3.141592653589793 / 180, 500000, 0, 1,
                  0, nullptr);
  return cvt;
}

// Points on a 5 x 5 pattern 40 km across whose anomaly is the given surface of
// the local offsets (metres) from (x0, y0) times metresPer.
std::vector<HeightControlPoint> points(double x0, double y0, double step, double metresX,
                                       double metresY, const double* c) {
  std::vector<HeightControlPoint> result;
  for (int i = 0; i < 25; ++i) {
    HeightControlPoint p;
    p.id = "H" + std::to_string(i);
    p.grdX = x0 + step * (i % 5 - 2) + 0.1 * step * (i % 3);
    p.grdY = y0 + step * (i / 5 - 2) + 0.07 * step * (i % 4);
    const double e = (p.grdX - x0) * metresX, n = (p.grdY - y0) * metresY;
    p.grdZ = 100 + i;
    p.altZ = p.grdZ - (c[0] + c[1] * e + c[2] * n + c[3] * e * e + c[4] * e * n + c[5] * n * n);
    result.push_back(p);
  }
  return result;
}

// Exact anomalies come back at the points and between them, whatever centre
// the fit takes (a quadratic in x, y is one in any offsets from any centre).
TEST(HeightFitCalculation, ExactSurfacesComeBack) {
  const double quadratic[6] = {-9.5, 2e-5, -3e-5, 4e-10, -2e-10, 1e-10};
  const double plane[6] = {-9.5, 2e-5, -3e-5, 0, 0, 0};
  CQaGeoCvt geodetic;  // a default converter: WGS84 geodetic, degrees
  constexpr double kA = 6378137, kToRad = 3.141592653589793 / 180;
  struct Case {
    const char* name;
    CQaGeoCvt crs;
    double x0, y0, step, metresX, metresY;
    SurfaceKind kind;
    const double* c;
    int redundancy;  // hand: 25 - terms
  };
  const Case cases[] = {
      {"GK plane", gaussKruger(), 450000, 4430000, 10000, 1, 1, SurfaceKind::plane, plane, 22},
      {"GK quadratic", gaussKruger(), 450000, 4430000, 10000, 1, 1, SurfaceKind::quadratic,
       quadratic, 19},
      {"geodetic quadratic", geodetic, 116, 39, 0.1, kA * kToRad * std::cos(39 * kToRad),
       kA * kToRad, SurfaceKind::quadratic, quadratic, 19},
  };
  for (const Case& c : cases) {
    const auto input = points(c.x0, c.y0, c.step, c.metresX, c.metresY, c.c);
    const auto result = qageocvt::calculateHeightFit(input, c.crs, {c.kind});
    ASSERT_EQ(result.status, FitStatus::solved) << c.name;
    EXPECT_EQ(result.precision.redundancy, c.redundancy) << c.name;
    for (std::size_t i = 0; i < input.size(); ++i)
      EXPECT_NEAR(*result.points[i].residual, 0, 1e-6) << c.name << " " << i;
    const double x = c.x0 + 1.5 * c.step, y = c.y0 - 0.5 * c.step;
    const double e = (x - c.x0) * c.metresX, n = (y - c.y0) * c.metresY;
    const double* k = c.c;
    EXPECT_NEAR(result.surface.anomaly(x, y),
                k[0] + k[1] * e + k[2] * n + k[3] * e * e + k[4] * e * n + k[5] * n * n, 1e-6)
        << c.name;
  }
  // hand: the geodetic frame's metres per degree, a pi / 180 and that times cos(B0)
  const auto result = qageocvt::calculateHeightFit(points(116, 39, 0.1, 1, 1, plane), geodetic, {});
  const auto& s = result.surface;
  EXPECT_DOUBLE_EQ(s.metresPerY, kA * kToRad);
  EXPECT_DOUBLE_EQ(s.metresPerX, kA * kToRad * std::cos(s.centreY * kToRad));
}

// A 0.3 m blunder among 1 cm of noise: snooping drops that point alone; the
// relative 2-sigma rule drops it and may drop good points after it.
TEST(HeightFitCalculation, RulesDropTheBlunder) {
  const double plane[6] = {-9.5, 2e-5, -3e-5, 0, 0, 0};
  auto input = points(450000, 4430000, 10000, 1, 1, plane);
  std::mt19937 random(5);
  std::normal_distribution<double> noise(0, 0.01);
  for (auto& p : input) p.altZ += noise(random);
  input[7].altZ += 0.3;
  struct Case {
    qageocvt::FitRule rule;
    int fewestUsed, mostUsed;
  };
  for (const Case c :
       {Case{qageocvt::FitRule::twoSigma, 5, 24}, Case{qageocvt::FitRule::snooping, 24, 24}}) {
    const auto result =
        qageocvt::calculateHeightFit(input, gaussKruger(), {SurfaceKind::plane, c.rule});
    ASSERT_EQ(result.status, FitStatus::solved);
    EXPECT_EQ(result.points[7].use, qageocvt::Par7PointUse::dropped) << static_cast<int>(c.rule);
    EXPECT_GE(result.precision.pointsUsed, c.fewestUsed) << static_cast<int>(c.rule);
    EXPECT_LE(result.precision.pointsUsed, c.mostUsed) << static_cast<int>(c.rule);
  }
}

TEST(HeightFitCalculation, RefusesWhatDoesNotDetermineTheSurface) {
  const double plane[6] = {1, 0, 0, 0, 0, 0};
  auto input = points(450000, 4430000, 10000, 1, 1, plane);
  input.resize(5);
  EXPECT_EQ(qageocvt::calculateHeightFit(input, gaussKruger(), {SurfaceKind::quadratic}).status,
            FitStatus::tooFewPoints);
  for (auto& p : input) p.grdY = 4430000 + 2 * (p.grdX - 450000);  // on a line
  EXPECT_EQ(qageocvt::calculateHeightFit(input, gaussKruger(), {SurfaceKind::plane}).status,
            FitStatus::illConditioned);
}

}  // namespace
