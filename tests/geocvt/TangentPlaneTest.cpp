// The WGS84 east-north-up tangent plane.
#include <gtest/gtest.h>
#include <qageocvt/QaGeoCvt.h>

#include <cmath>

namespace {

constexpr double kDeg = 3.141592653589793 / 180;

// Expected: PROJ 9.1.1 `cct -d 4 +proj=pipeline +step +proj=cart +ellps=WGS84 +step
// +proj=topocentric +ellps=WGS84 +lon_0=114.3 +lat_0=30.5 +h_0=20` of 114.31 30.52 35.
TEST(TangentPlane, PointBothWaysAsProjTopocentric) {
  const double L0 = 114.3 * kDeg, B0 = 30.5 * kDeg, H0 = 20;
  const double L = 114.31 * kDeg, B = 30.52 * kDeg, H = 35;
  double E, N, U;
  CQaGeoCvt::Cvt_LBH2TPC_WGS84(L, B, H, L0, B0, H0, &E, &N, &U);
  EXPECT_NEAR(E, 959.7981, 5e-5);
  EXPECT_NEAR(N, 2217.2763, 5e-5);
  EXPECT_NEAR(U, 14.5409, 5e-5);
  double L2, B2, H2;
  CQaGeoCvt::Cvt_TPC2LBH_WGS84(E, N, U, B0, H0, L0, B0, H0, &L2, &B2, &H2);
  EXPECT_NEAR(L2, L, 1e-15);
  EXPECT_NEAR(B2, B, 1e-15);
  EXPECT_NEAR(H2, H, 1e-8);
}

TEST(TangentPlane, OriginAndMeridian) {
  const double L0 = -70 * kDeg, B0 = -33 * kDeg, H0 = 500;
  double E, N, U;
  CQaGeoCvt::Cvt_LBH2TPC_WGS84(L0, B0, H0, L0, B0, H0, &E, &N, &U);
  EXPECT_NEAR(E, 0, 1e-9);
  EXPECT_NEAR(N, 0, 1e-9);
  EXPECT_NEAR(U, 0, 1e-9);
  // On the origin's meridian w = 0: latitude converges, height stays the start.
  CQaGeoCvt::Cvt_LBH2TPC_WGS84(L0, -32.9 * kDeg, 800, L0, B0, H0, &E, &N, &U);
  double L, B, H;
  CQaGeoCvt::Cvt_TPC2LBH_WGS84(0, N, U, B0, 123.0, L0, B0, H0, &L, &B, &H);
  EXPECT_EQ(L, L0);
  EXPECT_EQ(H, 123.0);
  EXPECT_TRUE(std::isfinite(B));
}

TEST(TangentPlane, NonFiniteInputEnds) {
  double L, B, H;
  CQaGeoCvt::Cvt_TPC2LBH_WGS84(NAN, 1, 1, 0.5, 0, 0.1, 0.5, 0, &L, &B, &H);
  EXPECT_TRUE(std::isnan(L));
  EXPECT_TRUE(std::isnan(H));
}

}  // namespace
