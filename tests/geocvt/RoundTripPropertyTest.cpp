// Property: over random valid parameter sets, a point inside a projection's
// domain goes forward and back to itself, and a point outside it is refused.
#include <qageocvt/QaGeoCvt.h>

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "geocvt/GeoConstants.h"
#include "geocvt/ParallelPacking.h"
#include "geocvt/ParameterSetCheck.h"

namespace {

using namespace qageocvt;

constexpr int kSets = 400;
constexpr int kPointsPerSet = 25;
// On the ground this is about 0.1 mm, since a degree of latitude spans some 111 km.
constexpr double kAngleTolerance = 1e-9 * kDegToRad;  // 1e-9 degrees
constexpr double kHeightTolerance = 1e-3;

// Each test builds its own Random, so its draws do not depend on which tests ran before. Adding or
// moving a draw shifts the values drawn after it.
struct Random {
  std::mt19937_64 engine{20261216};  // fixed: a failure repeats
  double uniform(double lo, double hi) { return std::uniform_real_distribution<>(lo, hi)(engine); }
  int pick(int lo, int hi) { return std::uniform_int_distribution<>(lo, hi)(engine); }
};

// Ellipsoid kinds 0 to 3 from the table, or user-defined axes with a
// flattening between 1/350 and 1/250.
void randomEllipsoid(Random& r, int* kind, double* a, double* b) {
  *kind = r.pick(0, 4);
  *a = r.uniform(6.3e6, 6.4e6);
  *b = *a * (1 - 1 / r.uniform(250, 350));
}

// Converts forward, feeds the result to the inverse and compares with the start. A failed ASSERT
// leaves only this helper, so the caller goes on with its next point.
void expectRoundTrip(const CQaGeoCvt& cvt, double L, double B, double H, const std::string& what) {
  double x = 0, y = 0, z = 0, L2 = 0, B2 = 0, H2 = 0;
  ASSERT_EQ(cvt.Cvt_LBH2Prj(L, B, H, &x, &y, &z), 1)
      << what << " at " << L / kDegToRad << " " << B / kDegToRad;
  ASSERT_EQ(cvt.Cvt_Prj2LBH(x, y, z, &L2, &B2, &H2), 1) << what;
  // Longitudes a full turn apart are the same meridian: -180 against 180 degrees differs by -360,
  // whose remainder is 0.
  EXPECT_NEAR(std::remainder(L2 - L, kTwoPi), 0, kAngleTolerance) << what;
  EXPECT_NEAR(B2, B, kAngleTolerance) << what;
  EXPECT_NEAR(H2, H, kHeightTolerance) << what;
}

TEST(RoundTripProperty, TransverseMercatorKinds) {
  Random r;
  for (int set = 0; set < kSets; ++set) {
    int ellipsoid = 0;
    double a = 0, b = 0;
    randomEllipsoid(r, &ellipsoid, &a, &b);
    const int kind = r.pick(1, 3);
    // Central meridians from -174 to 354 degrees; zones that straddle 180 degrees
    // are left out: the engine does not carry a longitude difference across it.
    int zoneMeridian = r.pick(-29, 59);
    // Index 30 would be the meridian at 180 degrees; 29 is 174, whose points reach at most 177.
    if (zoneMeridian == 30) zoneMeridian = 29;
    const double lon0 = zoneMeridian * 6 * kDegToRad;
    // Only projection 1 uses this factor; projections 2 and 3 replace it with 1 and 0.9996.
    const double scale = r.uniform(0.9, 1.1);
    const double fe = r.uniform(-1e6, 1e6), fn = r.pick(0, 1) * kSouthFalseNorthing;
    // A refused set would leave the converter on its defaults, and the round trip could then pass
    // without testing the drawn values.
    ASSERT_FALSE(parameterSetProblem(ellipsoid, kind, a, b, 0, lon0, fe, fn, scale))
        << "set " << set;
    CQaGeoCvt cvt;
    cvt.Set_Cvt_Par(ellipsoid, kind, a, b, 0, lon0, fe, fn, scale, 0, nullptr);
    for (int p = 0; p < kPointsPerSet; ++p) {
      // Brings the longitude back into -180 to 180 degrees: meridian 354 plus 2 is 356, which
      // becomes -4.
      const double L = std::remainder(lon0 + r.uniform(-3, 3) * kDegToRad, kTwoPi);
      const double B = r.uniform(-80, 80) * kDegToRad;
      const double H = r.uniform(-1e3, 1e4);
      expectRoundTrip(cvt, L, B, H,
                      "TM set " + std::to_string(set) + " point " + std::to_string(p));
    }
    // Beyond 9 degrees from the central meridian the series is refused.
    double x = 0, y = 0, z = 0;
    EXPECT_EQ(cvt.Cvt_LBH2Prj(lon0 + r.uniform(9.5, 80) * kDegToRad, 0.5, 0, &x, &y, &z), 0)
        << "set " << set;
  }
}

TEST(RoundTripProperty, LambertBothParallelOrders) {
  Random r;
  for (int set = 0; set < kSets; ++set) {
    const double a = r.uniform(6.3e6, 6.4e6);
    const double f = 1 / r.uniform(250, 350);
    // The first packed parallel keeps only thousandths of a degree, so p1 is rounded to that. The
    // second is drawn at least 3 degrees further north, at most at 85.
    double p1 = std::round(r.uniform(5, 70) * 1000) / 1000;
    double p2 = p1 + r.uniform(3, 15);
    if (r.pick(0, 1)) std::swap(p1, p2);
    const double lat0 = r.uniform(std::min(p1, p2), std::max(p1, p2)) * kDegToRad;
    const double lon0 = r.uniform(-180, 180) * kDegToRad;
    const double packed = packParallels(p1, p2);
    ASSERT_FALSE(parameterSetProblem(0, kProjLambert, a, f, lat0, lon0, 0, 0, packed))
        << "set " << set << ": " << p1 << " " << p2;
    CQaGeoCvt cvt;
    cvt.Set_Cvt_Par(0, kProjLambert, a, f, lat0, lon0, r.uniform(-1e6, 1e6), r.uniform(-1e6, 1e6),
                    packed, 0, nullptr);
    for (int p = 0; p < kPointsPerSet; ++p) {
      const double L = std::remainder(lon0 + r.uniform(-15, 15) * kDegToRad, kTwoPi);
      // The 5 degree margin cannot leave the northern hemisphere: the parallels lie between 5 and
      // 85, so latitudes stay between 0 and 90.
      const double B = r.uniform(std::min(p1, p2) - 5, std::max(p1, p2) + 5) * kDegToRad;
      expectRoundTrip(cvt, L, B, r.uniform(-1e3, 1e4),
                      "Lambert set " + std::to_string(set) + " point " + std::to_string(p));
    }
  }
}

TEST(RoundTripProperty, GeocentricAndGeodeticKinds) {
  Random r;
  for (int set = 0; set < kSets; ++set) {
    int ellipsoid = 0;
    double a = 0, b = 0;
    randomEllipsoid(r, &ellipsoid, &a, &b);
    // Both kinds run on the same ellipsoid. The latitudes drawn below end at 1.5 radians, about 86
    // degrees, short of the poles, where longitude is undefined.
    for (const int kind : {kProjGeodetic, kProjGeocentric}) {
      CQaGeoCvt cvt;
      cvt.Set_Cvt_Par(ellipsoid, kind, a, b, 0, 0, 0, 0, 1, 0, nullptr);
      for (int p = 0; p < kPointsPerSet; ++p)
        expectRoundTrip(cvt, r.uniform(-kPi, kPi), r.uniform(-1.5, 1.5), r.uniform(-1e4, 1e5),
                        "kind " + std::to_string(kind) + " set " + std::to_string(set));
    }
  }
}

}  // namespace
