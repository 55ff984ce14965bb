// Geodetic <-> geocentric conversion: points on the axes (hand: a on the equator,
// b at the pole), the iteration's special points, agreement with PROJ's cart and
// with GeographicLib's exact inverse, and the bounded loop.
#include <gtest/gtest.h>
#include <qageocvt/QaGeoCvt.h>
#include <GeographicLib/Geocentric.hpp>

#include <cmath>

#include "ReferenceProj.h"
#include "geocvt/GeocentricEllipsoid.h"

namespace {

constexpr double kPi = 3.141592653589793;
using qageocvt::GeocentricEllipsoid;

TEST(Geocentric, KnownPoints) {
  const CQaGeoCvt wgs84;
  double X, Y, Z, L, B, H;
  wgs84.Cvt_LBH2CXYZ(0, 0, 0, &X, &Y, &Z);
  EXPECT_EQ(X, 6378137);
  EXPECT_EQ(Y, 0);
  EXPECT_EQ(Z, 0);
  wgs84.Cvt_CXYZ2LBH(6378137, 0, 0, &L, &B, &H);
  EXPECT_EQ(L, 0);
  EXPECT_EQ(B, 0);
  EXPECT_NEAR(H, 0, 1e-9);

  wgs84.Cvt_LBH2CXYZ(0, kPi / 2, 0, &X, &Y, &Z);
  EXPECT_NEAR(X, 0, 1e-9);
  EXPECT_NEAR(Y, 0, 1e-9);
  EXPECT_DOUBLE_EQ(Z, 6356752.314245179);
  EXPECT_EQ(wgs84.Cvt_CXYZ2LBH(0, 0, 6356752.314245179, &L, &B, &H), 1);
  EXPECT_EQ(L, 0);
  EXPECT_EQ(B, kPi / 2);
  EXPECT_NEAR(H, 0, 1e-9);

  wgs84.Cvt_CXYZ2LBH(4000000, 0, -4000000, &L, &B, &H);
  EXPECT_LT(B, 0);
  wgs84.Cvt_CXYZ2LBH(-6378137, 0, 0, &L, &B, &H);
  EXPECT_EQ(L, kPi);
  wgs84.Cvt_CXYZ2LBH(0, 0, -6356752.314245179 - 100, &L, &B, &H);
  EXPECT_EQ(B, -kPi / 2);
  EXPECT_NEAR(H, 100, 1e-8);
}

TEST(Geocentric, RoundTripOverHeightsAndLatitudes) {
  const CQaGeoCvt wgs84;
  double worstAngle = 0, worstHeight = 0;
  for (double B = -89.9; B <= 89.9; B += 4.99) {
    for (double L = -179; L <= 180; L += 37) {
      for (double H : {-10000.0, 0.0, 1234.5, 100000.0}) {
        double X, Y, Z, L2, B2, H2;
        wgs84.Cvt_LBH2CXYZ(L * kPi / 180, B * kPi / 180, H, &X, &Y, &Z);
        wgs84.Cvt_CXYZ2LBH(X, Y, Z, &L2, &B2, &H2);
        worstAngle =
            std::max({worstAngle, std::fabs(L2 - L * kPi / 180), std::fabs(B2 - B * kPi / 180)});
        worstHeight = std::max(worstHeight, std::fabs(H2 - H));
      }
    }
  }
  EXPECT_LT(worstAngle, 2e-15);
  EXPECT_LT(worstHeight, 1e-8);
}

TEST(Geocentric, AgreesWithProjCart) {
  qageocvt::test::ReferenceProj cart("+proj=cart +ellps=krass");
  ASSERT_TRUE(cart.valid());
  CQaGeoCvt beijing54;
  beijing54.Set_Cvt_Par(1, 2, 0, 0, 0, 117 * kPi / 180, 500000, 0, 1, 0, nullptr);
  double worst = 0, worstInverse = 0;
  for (double B = -85; B <= 85; B += 8.5) {
    for (double L = -175; L <= 180; L += 25) {
      for (double H : {-500.0, 0.0, 8848.0}) {
        const double lam = L * kPi / 180, phi = B * kPi / 180;
        const PJ_COORD ref = cart.forward(lam, phi, H);
        double X, Y, Z, L2, B2, H2;
        beijing54.Cvt_LBH2CXYZ(lam, phi, H, &X, &Y, &Z);
        worst = std::max(
            {worst, std::fabs(X - ref.xyz.x), std::fabs(Y - ref.xyz.y), std::fabs(Z - ref.xyz.z)});
        beijing54.Cvt_CXYZ2LBH(ref.xyz.x, ref.xyz.y, ref.xyz.z, &L2, &B2, &H2);
        const PJ_COORD back = cart.inverse(ref.xyz.x, ref.xyz.y, ref.xyz.z);
        worstInverse = std::max({worstInverse, std::fabs(L2 - back.lpz.lam) * 6.4e6,
                                 std::fabs(B2 - back.lpz.phi) * 6.4e6, std::fabs(H2 - back.lpz.z)});
      }
    }
  }
  EXPECT_LT(worst, 1e-6);
  EXPECT_LT(worstInverse, 1e-6);
}

TEST(Geocentric, GeocentricKindCopiesItsInputs) {
  CQaGeoCvt xyz;
  xyz.Set_Cvt_Par(0, 5, 0, 0, 0, 0, 0, 0, 1, 0, nullptr);
  double a, b, c;
  EXPECT_EQ(xyz.Cvt_LBH2CXYZ(1.5, -2.5, 3.5, &a, &b, &c), 1);
  EXPECT_EQ(a, 1.5);
  EXPECT_EQ(b, -2.5);
  EXPECT_EQ(c, 3.5);
  EXPECT_EQ(xyz.Cvt_CXYZ2LBH(7, 8, 9, &a, &b, &c), 1);
  EXPECT_EQ(a, 7);
  EXPECT_EQ(b, 8);
  EXPECT_EQ(c, 9);
}

TEST(Geocentric, LambertConverterUsesItsFlattening) {
  CQaGeoCvt lambert, gauss;
  lambert.Set_Cvt_Par(1, 4, 6378245, 6356863.018773047, 0.5, 0, 0, 0, 4000000050, 0, nullptr);
  gauss.Set_Cvt_Par(1, 2, 0, 0, 0, 0, 0, 0, 1, 0, nullptr);
  double X1, Y1, Z1, X2, Y2, Z2;
  lambert.Cvt_LBH2CXYZ(1.9, 0.7, 55, &X1, &Y1, &Z1);
  gauss.Cvt_LBH2CXYZ(1.9, 0.7, 55, &X2, &Y2, &Z2);
  EXPECT_NEAR(X1, X2, 1e-7);
  EXPECT_NEAR(Y1, Y2, 1e-7);
  EXPECT_NEAR(Z1, Z2, 1e-7);
}

TEST(Geocentric, DegenerateInputsEndWithNonFiniteOrDefinedResults) {
  GeocentricEllipsoid missingAxes;
  missingAxes.SetEllipsoid(0, 0);  // e.g. a user ellipsoid read without its axes
  double X, Y, Z, L, B, H;
  missingAxes.LBH2CXYZ(0.1, 0.2, 0, &X, &Y, &Z);
  EXPECT_TRUE(std::isnan(X));
  missingAxes.CXYZ2LBH(6378137, 1, 1, &L, &B, &H);  // ends despite NaN everywhere
  EXPECT_TRUE(std::isnan(B) || std::isnan(H));

  const GeocentricEllipsoid wgs84;
  for (double bad : {NAN, INFINITY, -INFINITY}) {
    wgs84.CXYZ2LBH(bad, 1000, 1000, &L, &B, &H);
    EXPECT_FALSE(std::isfinite(H)) << bad;
  }
  // The centre of the ellipsoid: taken as the limit along +Z.
  wgs84.CXYZ2LBH(0, 0, 0, &L, &B, &H);
  EXPECT_EQ(L, 0);
  EXPECT_EQ(B, kPi / 2);
  EXPECT_DOUBLE_EQ(H, -6356752.314245179);
}

// The inverse reaches the fixed point of tan B = (Z + e² N sin B) / p to the last
// bit at every latitude and height, as the passes to 1e-16 rad did: a solver that
// stopped after Bowring's estimate would be off by 1e-13 rad at 20000 km and more.
// Expected: GeographicLib 2.1 Geocentric::WGS84().Reverse (Vermeille's closed
// form, itself good to about 1e-16 rad and 1e-8 m at these distances) of the
// point its Forward gives for (B, L, H), or of the given X, Y, Z by the axis.
TEST(Geocentric, InverseAsGeographicLibUpToLargeHeightsAndByTheAxis) {
  struct Case {
    const char* name;
    double latDeg, lonDeg, h;  // Forward from these, unless the point is given
    double X, Y, Z;            // the point, when latDeg is NaN
  };
  const Case cases[] = {
      {"equator, surface", 0, 10, 0, 0, 0, 0},
      {"mid-latitude, 1 km", 30.5, 114.3, 1000, 0, 0, 0},
      {"south, -10 km", -45, -70, -10000, 0, 0, 0},
      {"low orbit, 1000 km", 60, 20, 1e6, 0, 0, 0},
      {"GNSS orbit, 20000 km", 40, -100, 2e7, 0, 0, 0},
      {"geostationary height, 36000 km", 10, 117, 3.6e7, 0, 0, 0},
      {"1e-5 deg from the north pole", 89.99999, 37, 500, 0, 0, 0},
      {"1e-5 deg from the south pole, high", -89.99999, -100, 2e7, 0, 0, 0},
      {"1 mm from the axis at the pole", NAN, 0, 0, 1e-3, 3e-4, 6356752.314245179},
      {"1e-9 m from the axis, south", NAN, 0, 0, 1e-9, 0, -6356752.314245179},
      {"1 m from the axis, 1000 km up", NAN, 0, 0, 1, 1, 7356752.0},
  };
  const GeographicLib::Geocentric& exact = GeographicLib::Geocentric::WGS84();
  const CQaGeoCvt wgs84;
  for (const Case& c : cases) {
    double X = c.X, Y = c.Y, Z = c.Z;
    if (!std::isnan(c.latDeg)) exact.Forward(c.latDeg, c.lonDeg, c.h, X, Y, Z);
    double expLat, expLon, expH, L, B, H;
    exact.Reverse(X, Y, Z, expLat, expLon, expH);
    wgs84.Cvt_CXYZ2LBH(X, Y, Z, &L, &B, &H);
    EXPECT_NEAR(B, expLat * kPi / 180, 4e-16) << c.name;
    EXPECT_NEAR(L, expLon * kPi / 180, 4e-16) << c.name;
    EXPECT_NEAR(H, expH, 2e-8) << c.name;
  }
}

}  // namespace
