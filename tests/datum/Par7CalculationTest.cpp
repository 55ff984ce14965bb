/*
 * Checks calculatePar7 against control points whose answer is known beforehand. The fixture sends
 * ten geodetic positions through a fixed set of seven parameters and two projections, so the
 * calculation has to find those parameters again and leave residuals near zero. Further tests
 * spoil, remove or crowd together points and look at the status, at the use made of each point and
 * at the residuals. A refused calculation must return no point results and leave the caller's
 * CQaPar7Cvt as it was. A CapturedDiagnostics object is created before the calculations whose
 * printed text is examined.
 */
#include "datum/Par7Calculation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "geocvt/GeoConstants.h"
#include "support/CapturedDiagnostics.h"
#include "support/ParameterSets.h"

using namespace qageocvt;
using test::CapturedDiagnostics;

using qageocvt::test::Par7;
using qageocvt::test::parametersOf;

namespace {

// Leaves the given flags at their defaults, under which a point counts as complete; a test that
// needs a gap clears single flags afterwards.
Par7ControlPoint point(const std::string& id, double sx, double sy, double sz, double dx, double dy,
                       double dz) {
  Par7ControlPoint p;
  p.id = id;
  p.source = {sx, sy, sz};
  p.destination = {dx, dy, dz};
  return p;
}

// The search resumes one character after each match, so overlapping matches count too: "aa" occurs
// twice in "aaa".
std::size_t count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Longitude and latitude in degrees, height in metres. The first four are the corners of a
// half-degree square and the others lie within it; the spread in position and height keeps the
// network well conditioned.
const double kLonLatH[10][3] = {{116.00, 39.50, 50},  {116.50, 39.50, 120}, {116.00, 40.00, 300},
                                {116.50, 40.00, 900}, {116.25, 39.75, 60},  {116.10, 39.80, 75},
                                {116.40, 39.60, 410}, {116.33, 39.91, 44},  {116.05, 39.66, 210},
                                {116.47, 39.83, 630}};

// The WGS84 -> Beijing54 geocentric parameters used to make the points (the
// reverse of a Beijing54 -> WGS84 set of typical magnitude).
constexpr Par7 kWgs84ToBeijing54{{12.6, 135.4, 65.2, -1.5e-5, 2.1e-5, -3.4e-5, -4.2e-6}};

// Builds each point twice from one WGS84 position: projected directly with utm for the
// destination, and moved to Beijing54 and projected with gk for the source. The known parameters
// therefore lead from destination to source, and that is the direction in which the tests expect
// them back.
class Beijing54ToWgs84Utm : public ::testing::Test {
 protected:
  Beijing54ToWgs84Utm() {
    gk.Set_Cvt_Par(1, 2, 0, 0, 0, 117 * kDegToRad, 500000, 0, 1, 0, "");
    utm.Set_Cvt_Par(0, 3, 0, 0, 0, 117 * kDegToRad, 500000, 0, 0.9996, 0, "");
    const CQaGeoCvt wgs84;
    CQaPar7Cvt toBeijing54;
    const double* p = kWgs84ToBeijing54.v;
    toBeijing54.Set_Cvt_Par(p[0], p[1], p[2], p[3], p[4], p[5], p[6]);
    for (int i = 0; i < 10; ++i) {
      const double L = kLonLatH[i][0] * kDegToRad, B = kLonLatH[i][1] * kDegToRad;
      const double H = kLonLatH[i][2];
      double dx = 0, dy = 0, dz = 0, X = 0, Y = 0, Z = 0, x = 0, y = 0, z = 0;
      utm.Cvt_LBH2Prj(L, B, H, &dx, &dy, &dz);
      wgs84.Cvt_LBH2CXYZ(L, B, H, &X, &Y, &Z);
      toBeijing54.Cvt_LCXYZ2WCXYZ(X, Y, Z, &x, &y, &z);
      double L54 = 0, B54 = 0, H54 = 0;
      // The inverse uses gk's own ellipsoid, so L54, B54 and H54 differ from L, B and H although
      // they describe the same physical point.
      gk.Cvt_CXYZ2LBH(x, y, z, &L54, &B54, &H54);
      double sx = 0, sy = 0, sz = 0;
      gk.Cvt_LBH2Prj(L54, B54, H54, &sx, &sy, &sz);
      // The heights handed over are the ellipsoidal ones, H54 and H; the third outputs of the
      // projections, sz and dz, are not used.
      points.push_back(point("G" + std::to_string(i), sx, sy, H54, dx, dy, H));
    }
  }
  CQaGeoCvt gk, utm;
  std::vector<Par7ControlPoint> points;
};

// Beyond the parameters, this checks the order of the printed text: the solver's listing comes
// first and the report on the projected points follows.
TEST_F(Beijing54ToWgs84Utm, RecoversTheParametersAndTheirDirection) {
  CQaPar7Cvt par7;
  CapturedDiagnostics diagnostics;
  // The two options are gross-error detection and plan-only, in that order. Both are off here, so
  // all ten points take part with their heights.
  const Par7Calculation result = calculatePar7(points, gk, utm, {false, false}, &par7);
  ASSERT_EQ(result.status, Par7CalculationStatus::solved);
  ASSERT_EQ(result.points.size(), 10u);
  const Par7 got = parametersOf(par7);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(got.v[i], kWgs84ToBeijing54.v[i], 1e-3) << "shift " << i;
  // The last four values are three rotations in radians and the scale. At the Earth's radius,
  // 1e-10 amounts to about 0.6 mm, which matches the 1 mm allowed for the shifts.
  for (int i = 3; i < 7; ++i) EXPECT_NEAR(got.v[i], kWgs84ToBeijing54.v[i], 1e-10) << "value " << i;
  // Cvt_WCXYZ2LCXYZ goes source -> destination; the reverse being first order,
  // the residuals are of the order of rotation x shift (a few mm).
  for (std::size_t i = 0; i < points.size(); ++i) {
    const Par7PointResult& r = result.points[i];
    EXPECT_EQ(r.use, Par7PointUse::used) << points[i].id;
    ASSERT_TRUE(r.residual) << points[i].id;
    // The largest rotation times the largest shift is 3.4e-5 x 135.4 m, or about 4.6 mm, so a
    // bound of 1 mm would be too tight and 1 cm leaves room.
    EXPECT_LT(std::fabs(r.residual->x), 0.01) << points[i].id << " " << r.residual->x;
    EXPECT_LT(std::fabs(r.residual->y), 0.01) << points[i].id << " " << r.residual->y;
    EXPECT_LT(std::fabs(r.residual->z), 0.01) << points[i].id << " " << r.residual->z;
  }
  const std::string& text = diagnostics.text();
  const std::size_t solverListing = text.find("\n====Cal Par7 Res====\n");
  const std::size_t report = text.find("\n======Project Cvt By Par7======\n");
  ASSERT_NE(solverListing, std::string::npos) << text;
  ASSERT_NE(report, std::string::npos) << text;
  EXPECT_LT(solverListing, report);
  EXPECT_EQ(count(text, "rx= "), 10u);
  EXPECT_EQ(count(text, "dx="), 10u);
  // Counting starts at the report, so text printed earlier by the solver cannot make up the
  // number.
  EXPECT_EQ(count(text.substr(report), "  \tdy="), 10u);
}

// Runs the same spoilt points twice, with detection and without, to show that the recovered
// parameters are owed to the detection.
TEST_F(Beijing54ToWgs84Utm, DetectionDropsAHundredMetreErrorInSourceX) {
  points[6].source.x += 100;

  CQaPar7Cvt par7;
  CapturedDiagnostics diagnostics;
  const Par7Calculation result = calculatePar7(points, gk, utm, {true, false}, &par7);
  ASSERT_EQ(result.status, Par7CalculationStatus::solved);
  ASSERT_EQ(result.points.size(), 10u);
  // Dropped means left out of the solution only: the point still gets a residual, computed with
  // the parameters that the other nine gave.
  EXPECT_EQ(result.points[6].use, Par7PointUse::dropped);
  const Par7 got = parametersOf(par7);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(got.v[i], kWgs84ToBeijing54.v[i], 1e-3) << "shift " << i;
  // The computed destination x moves with the source x (UTM scale 0.9996).
  EXPECT_NEAR(result.points[6].residual->x, 100 * 0.9996, 0.05) << "the bad point shows its error";
  EXPECT_LT(std::fabs(result.points[0].residual->x), 0.01);

  CQaPar7Cvt spread;
  const Par7Calculation undetected = calculatePar7(points, gk, utm, {false, false}, &spread);
  EXPECT_GT(std::fabs(parametersOf(spread).v[0] - kWgs84ToBeijing54.v[0]), 0.01)
      << "without detection the error spreads into the parameters";
  double others = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    EXPECT_EQ(undetected.points[i].use, Par7PointUse::used) << i;
    // Point 6 is skipped because its own residual would be large in either case; the maximum is to
    // show what the error does to the nine good points.
    if (i != 6) others = std::max(others, std::fabs(undetected.points[i].residual->x));
  }
  EXPECT_GT(others, 1.0) << "and into the residuals of the other points";
}

// With no destination to subtract, the residual holds the computed position itself, so it is
// compared with the coordinates the point had before they were cleared.
TEST_F(Beijing54ToWgs84Utm, PointWithoutDestinationShowsItsComputedPosition) {
  Par7ControlPoint lonely = points[4];
  lonely.id = "NEW";
  // Has to be read before the next statement sets the destination to zero.
  const double expectedX = lonely.destination.x, expectedY = lonely.destination.y;
  lonely.destination = {};
  // The flags are what mark the coordinates as absent; zeros alone would be a valid position.
  lonely.given[kDesX] = lonely.given[kDesY] = lonely.given[kDesZ] = false;
  points.push_back(lonely);
  CQaPar7Cvt par7;
  CapturedDiagnostics diagnostics;
  const Par7Calculation result = calculatePar7(points, gk, utm, {false, true}, &par7);
  ASSERT_EQ(result.status, Par7CalculationStatus::solved);
  EXPECT_EQ(result.points.back().use, Par7PointUse::incomplete) << "it takes no part";
  ASSERT_TRUE(result.points.back().residual);
  EXPECT_NEAR(result.points.back().residual->x, expectedX, 0.01);
  EXPECT_NEAR(result.points.back().residual->y, expectedY, 0.01);

  // Clearing the source x leaves nothing to compute a position from. The ten complete points are
  // unchanged, so the calculation itself can still be solved.
  points.back().given[kSrcX] = false;
  const Par7Calculation withoutX = calculatePar7(points, gk, utm, {false, true}, &par7);
  EXPECT_FALSE(withoutX.points.back().residual) << "no source x, no residual";
}

// A geocentric system (kind 5) takes X, Y, Z as its own coordinates, as source
// and as destination; the points are those of the fixture, taken to geocentric
// coordinates on their own ellipsoid.
TEST_F(Beijing54ToWgs84Utm, GeocentricSystemsOnEitherSide) {
  CQaGeoCvt gkXyz, utmXyz;
  gkXyz.Set_Cvt_Par(1, 5, 0, 0, 0, 0, 0, 0, 1, 0, "");
  utmXyz.Set_Cvt_Par(0, 5, 0, 0, 0, 0, 0, 0, 1, 0, "");
  // Converts in place on the ellipsoid of the system passed in, so source points need gk and
  // destination points utm. The lambda returns nothing because ASSERT_EQ can only be used in a
  // void function, and a failure there leaves the lambda, not the test.
  const auto toXyz = [](const CQaGeoCvt& cvt, tagDPT3D* p) {
    double L = 0, B = 0, H = 0;
    ASSERT_EQ(cvt.Cvt_Prj2LBH(p->x, p->y, p->z, &L, &B, &H), 1);
    cvt.Cvt_LBH2CXYZ(L, B, H, &p->x, &p->y, &p->z);
  };
  struct Case {
    const char* name;
    bool sourceXyz, destinationXyz;
  };
  const Case cases[] = {{"geocentric source", true, false},
                        {"geocentric destination", false, true},
                        {"both geocentric", true, true}};
  for (const Case& c : cases) {
    // A new copy for each case, since toXyz overwrites coordinates and a second pass would treat
    // X, Y, Z as projected ones.
    std::vector<Par7ControlPoint> converted = points;
    for (Par7ControlPoint& p : converted) {
      if (c.sourceXyz) toXyz(gk, &p.source);
      if (c.destinationXyz) toXyz(utm, &p.destination);
    }
    CQaPar7Cvt par7;
    CapturedDiagnostics diagnostics;
    const Par7Calculation result =
        calculatePar7(converted, c.sourceXyz ? gkXyz : gk, c.destinationXyz ? utmXyz : utm,
                      {false, false}, &par7);
    ASSERT_EQ(result.status, Par7CalculationStatus::solved) << c.name;
    const Par7 got = parametersOf(par7);
    // The expected parameters are the same in all three cases, because a change of coordinates
    // does not move the points.
    for (int i = 0; i < 3; ++i)
      EXPECT_NEAR(got.v[i], kWgs84ToBeijing54.v[i], 1e-3) << c.name << ", shift " << i;
    for (int i = 3; i < 7; ++i)
      EXPECT_NEAR(got.v[i], kWgs84ToBeijing54.v[i], 1e-10) << c.name << ", value " << i;
    for (std::size_t i = 0; i < converted.size(); ++i) {
      const tagDPT3D& r = *result.points[i].residual;
      // The sum over three axes may reach 0.03 m, the counterpart of 0.01 m per axis. With a
      // geocentric destination the axes are X, Y and Z instead of easting, northing and height.
      EXPECT_LT(std::fabs(r.x) + std::fabs(r.y) + std::fabs(r.z), 0.03)
          << c.name << ", " << converted[i].id << ": " << r.x << " " << r.y << " " << r.z;
    }
  }
}

// One bad point must not spoil the solution or cause a refusal: it is listed by index in unusable,
// marked as such in its own result, and the other nine still yield the known parameters.
TEST_F(Beijing54ToWgs84Utm, UnusablePointsAreLeftOutAndNamed) {
  struct Case {
    const char* name;
    void (*spoil)(Par7ControlPoint*);
  };
  // The last case is a finite number that fails only on conversion: 2e7 m is about twice the 1e7 m
  // from the equator to the pole.
  const Case cases[] = {
      {"source x NaN", [](Par7ControlPoint* p) { p->source.x = NAN; }},
      {"destination z infinite", [](Par7ControlPoint* p) { p->destination.z = INFINITY; }},
      // UTM on 117 degrees refuses a northing beyond the pole's.
      {"destination beyond the pole", [](Par7ControlPoint* p) { p->destination.y = 2e7; }},
  };
  CQaPar7Cvt reference;
  {
    CapturedDiagnostics diagnostics;
    ASSERT_EQ(calculatePar7(points, gk, utm, {false, false}, &reference).status,
              Par7CalculationStatus::solved);
  }
  for (const Case& c : cases) {
    std::vector<Par7ControlPoint> spoilt = points;
    c.spoil(&spoilt[3]);
    CQaPar7Cvt par7;
    CapturedDiagnostics diagnostics;
    const Par7Calculation result = calculatePar7(spoilt, gk, utm, {false, false}, &par7);
    ASSERT_EQ(result.status, Par7CalculationStatus::solved) << c.name;
    EXPECT_EQ(result.unusable, std::vector<std::size_t>{3}) << c.name;
    EXPECT_EQ(result.points[3].use, Par7PointUse::unusable) << c.name;
    const Par7 got = parametersOf(par7);
    for (int i = 0; i < 3; ++i)
      EXPECT_NEAR(got.v[i], kWgs84ToBeijing54.v[i], 1e-3) << c.name << ", shift " << i;
    for (int i = 3; i < 7; ++i)
      EXPECT_NEAR(got.v[i], kWgs84ToBeijing54.v[i], 1e-10) << c.name << ", value " << i;
  }
}

// These networks have enough distinct source positions to pass the counting checks, yet cannot fix
// seven parameters. Points on one line, for example, leave the rotation about that line open. The
// refusal therefore has to come from the condition number.
TEST_F(Beijing54ToWgs84Utm, DegenerateNetworksAreRefusedAndChangeNothing) {
  struct Case {
    const char* name;
    std::vector<Par7ControlPoint> points;
    Par7CalculationStatus status;
  };
  std::vector<Par7ControlPoint> collinear, close, sameDestination;
  for (int i = 0; i < 5; ++i) {
    // Along one line in both systems (hand: 1 km steps in a fixed direction).
    collinear.push_back(point("L", 400000 + 1000 * i, 4400000 + 500 * i, 50, 450000 + 1000 * i,
                              4420000 + 500 * i, 50));
    // Three positions 2e-9 m apart (distinct by the 1e-9 rule).
    close.push_back(point("C", 400000 + 2e-9 * i, 4400000 + 2e-9 * (i % 2), 50, 450000 + 2e-9 * i,
                          4420000 + 2e-9 * (i % 2), 50));
    // The sources are well spread, but the parameters lead from destination to source, and a
    // single destination point says nothing about rotation or scale.
    sameDestination.push_back(point("S", points[i].source.x, points[i].source.y, points[i].source.z,
                                    450000, 4420000, 50));
  }
  const Case cases[] = {
      {"collinear", collinear, Par7CalculationStatus::illConditioned},
      {"2e-9 m apart", close, Par7CalculationStatus::illConditioned},
      {"one destination point", sameDestination, Par7CalculationStatus::illConditioned},
  };
  for (const Case& c : cases) {
    CQaPar7Cvt par7;
    // Seven nonzero values serve as a marker: overwriting or resetting them would show in the
    // exact comparisons below.
    par7.Set_Cvt_Par(1, 2, 3, 4e-6, 5e-6, 6e-6, 7e-6);
    CapturedDiagnostics diagnostics;
    const Par7Calculation result = calculatePar7(c.points, gk, utm, {false, false}, &par7);
    EXPECT_EQ(result.status, c.status) << c.name << ", condition " << result.condition;
    EXPECT_TRUE(result.points.empty()) << c.name;
    const Par7 kept = parametersOf(par7);
    EXPECT_EQ(kept.v[0], 1) << c.name;
    EXPECT_EQ(kept.v[6], 7e-6) << c.name;
  }
  CQaPar7Cvt par7;
  CapturedDiagnostics diagnostics;
  const Par7Calculation good = calculatePar7(points, gk, utm, {false, false}, &par7);
  // Demanding a hundredth of the limit keeps a wide margin between ordinary networks and refused
  // ones.
  EXPECT_LT(good.condition, kMaxPar7Condition / 100) << "a 40 km network is well inside the limit";
}

// Default systems take longitude and latitude in degrees as x and y, so the points go in as they
// stand in the table and the x and y residuals come out in degrees.
TEST(Par7Calculation, IdenticalDefaultSystemsGiveTheIdentity) {
  std::vector<Par7ControlPoint> points;
  for (const auto& p : kLonLatH) points.push_back(point("P", p[0], p[1], p[2], p[0], p[1], p[2]));
  const CQaGeoCvt wgs84;
  CQaPar7Cvt par7;
  CapturedDiagnostics diagnostics;
  const Par7Calculation result = calculatePar7(points, wgs84, wgs84, {false, false}, &par7);
  ASSERT_EQ(result.status, Par7CalculationStatus::solved);
  const Par7 got = parametersOf(par7);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(got.v[i], 0, 1e-3) << "shift " << i;
  for (int i = 3; i < 7; ++i) EXPECT_NEAR(got.v[i], 0, 1e-10) << "value " << i;
  for (const Par7PointResult& r : result.points) {
    // On the ground 1e-8 degrees is about 1.1 mm, in line with the 1e-3 m allowed for the height.
    EXPECT_NEAR(r.residual->x, 0, 1e-8) << "degrees";
    EXPECT_NEAR(r.residual->y, 0, 1e-8) << "degrees";
    EXPECT_NEAR(r.residual->z, 0, 1e-3) << "metres";
  }
}

// The two sets differ only in destination height, 12345 against -777. If plan-only left any trace
// of it in the calculation, the parameters would differ.
TEST(Par7Calculation, PlanOnlyUsesTheSourceHeights) {
  std::vector<Par7ControlPoint> points, other;
  for (const auto& p : kLonLatH) {
    points.push_back(point("P", p[0], p[1], p[2], p[0], p[1], 12345));
    other.push_back(point("P", p[0], p[1], p[2], p[0], p[1], -777));
  }
  const CQaGeoCvt wgs84;
  CQaPar7Cvt a, b, c;
  CapturedDiagnostics diagnostics;
  const Par7Calculation planOnly = calculatePar7(points, wgs84, wgs84, {false, true}, &a);
  calculatePar7(other, wgs84, wgs84, {false, true}, &b);
  // Exact equality is right here: with the destination heights ignored, both runs work on
  // identical numbers.
  for (int i = 0; i < 7; ++i)
    EXPECT_EQ(parametersOf(a).v[i], parametersOf(b).v[i]) << "desZ plays no part, value " << i;
  for (const Par7PointResult& r : planOnly.points)
    EXPECT_NEAR(r.residual->z, 0, 1e-3) << "resZ against srcZ";

  const Par7Calculation full = calculatePar7(points, wgs84, wgs84, {false, false}, &c);
  // The seven parameters can absorb a common lift of some 12 km, but cannot flatten source heights
  // between 44 and 900 m to one level, so a residual remains.
  EXPECT_GT(std::fabs(full.points[0].residual->z), 1.0) << "without plan-only desZ counts";
}

// Covers the checks made by counting, with both options switched on. They refuse before anything
// is printed, hence the empty diagnostics.
TEST(Par7Calculation, RefusalsChangeNothing) {
  struct Case {
    const char* name;
    std::vector<Par7ControlPoint> points;
    Par7CalculationStatus status;
  };
  Par7ControlPoint incomplete = point("I", 116.1, 39.1, 1, 116.1, 39.1, 1);
  incomplete.given[kDesZ] = false;
  // Two points fail the count of points given. Four points with two complete pass that count but
  // offer only two positions. Heights 1, 5 and 9 over one longitude and latitude are still one
  // position, and so are points 5e-10 degrees apart, being under the 1e-9 rule.
  const Case cases[] = {
      {"two points",
       {point("A", 116, 39, 1, 116, 39, 1), point("B", 117, 40, 1, 117, 40, 1)},
       Par7CalculationStatus::tooFewPoints},
      {"four points, two complete",
       {point("A", 116, 39, 1, 116, 39, 1), point("B", 117, 40, 1, 117, 40, 1), incomplete,
        incomplete},
       Par7CalculationStatus::tooFewPositions},
      {"three points on one position",
       {point("A", 116, 39, 1, 116, 39, 1), point("B", 116, 39, 5, 116.1, 39, 1),
        point("C", 116, 39, 9, 116.2, 39, 1)},
       Par7CalculationStatus::tooFewPositions},
      {"positions closer than 1e-9",
       {point("A", 116, 39, 1, 116, 39, 1), point("B", 116 + 5e-10, 39, 5, 116.1, 39, 1),
        point("C", 116, 39 - 5e-10, 9, 116.2, 39, 1)},
       Par7CalculationStatus::tooFewPositions},
  };
  const CQaGeoCvt wgs84;
  for (const Case& c : cases) {
    CQaPar7Cvt par7;
    // A first shift of 1 is the marker that must still be there after the refusal.
    par7.Set_Cvt_Par(1, 0, 0, 0, 0, 0, 0);
    CapturedDiagnostics diagnostics;
    const Par7Calculation result = calculatePar7(c.points, wgs84, wgs84, {true, true}, &par7);
    EXPECT_EQ(result.status, c.status) << c.name;
    EXPECT_TRUE(result.points.empty()) << c.name;
    EXPECT_EQ(parametersOf(par7).v[0], 1) << c.name;
    EXPECT_EQ(diagnostics.text(), "") << c.name;
  }
}

}  // namespace
