// The WGS84 east-north-up tangent plane.
#include <gtest/gtest.h>
#include <qageocvt/QaGeoCvt.h>
#include <GeographicLib/Geocentric.hpp>
#include <GeographicLib/LocalCartesian.hpp>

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

// The inverse solves for the latitude to the last bit, where the passes stopped
// once it moved by 1e-9 rad (up to 5e-12 rad from the answer on this table), and
// takes the height along the normal. Expected: GeographicLib 2.1 LocalCartesian
// (WGS84) Reverse of the frame coordinates, whose own rounding is about 1e-16 rad
// and 5e-9 m; the frame coordinates come from Cvt_LBH2TPC_WGS84.
TEST(TangentPlane, InverseAsGeographicLibLocalCartesian) {
  struct Case {
    const char* name;
    double L0, B0, H0, L, B, H;  // degrees and metres
  };
  const Case cases[] = {
      {"Wuhan, 2 km", 114.3, 30.5, 20, 114.31, 30.52, 35},
      {"Wuhan, 220 km north-east", 114.3, 30.5, 20, 116.3, 32.5, 500},
      {"equator, 110 km west, 10 km up", 0, 0, 0, -1, 0.3, 10000},
      {"Santiago, south-east", -70, -33, 500, -69.5, -34, 800},
      {"origin 0.1 deg from the north pole", 10, 89.9, 0, 12, 89.4, 100},
      {"origin 0.1 deg from the south pole", -120, -89.9, 20, -121, -89.95, -100},
      {"60 deg north, 1 km below", 20, 60, 0, 20.5, 60.01, -1000},
  };
  constexpr double kDeg = 3.141592653589793 / 180;
  for (const Case& c : cases) {
    const GeographicLib::LocalCartesian exact(c.B0, c.L0, c.H0, GeographicLib::Geocentric::WGS84());
    double E, N, U, L, B, H, expLat, expLon, expH;
    CQaGeoCvt::Cvt_LBH2TPC_WGS84(c.L * kDeg, c.B * kDeg, c.H, c.L0 * kDeg, c.B0 * kDeg, c.H0, &E,
                                 &N, &U);
    exact.Reverse(E, N, U, expLat, expLon, expH);
    CQaGeoCvt::Cvt_TPC2LBH_WGS84(E, N, U, c.B0 * kDeg, c.H0, c.L0 * kDeg, c.B0 * kDeg, c.H0, &L, &B,
                                 &H);
    EXPECT_NEAR(B, expLat * kDeg, 1e-15) << c.name;
    EXPECT_NEAR(L, expLon * kDeg, 2e-15) << c.name;
    EXPECT_NEAR(H, expH, 1e-8) << c.name;
  }
}

// Next to the origin's meridian the height is as good as elsewhere. The passes'
// height E / (cos B sin ΔL) - R took sin ΔL of (L0 + ΔL) - L0, which keeps few
// digits of a ΔL of 1.6e-10 rad: for E = 1 mm below they gave 33.29 m, 1.6 m
// off. Expected: GeographicLib 2.1 LocalCartesian (WGS84) Reverse.
TEST(TangentPlane, HeightNextToTheOriginsMeridian) {
  constexpr double kDeg = 3.141592653589793 / 180;
  const double L0 = 114.3, B0 = 30.5, H0 = 20;
  const GeographicLib::LocalCartesian exact(B0, L0, H0, GeographicLib::Geocentric::WGS84());
  for (const double E : {1e-3, -2e-3, 0.1}) {
    double L, B, H, expLat, expLon, expH;
    exact.Reverse(E, 2217.2763, 14.5409, expLat, expLon, expH);
    CQaGeoCvt::Cvt_TPC2LBH_WGS84(E, 2217.2763, 14.5409, B0 * kDeg, H0, L0 * kDeg, B0 * kDeg, H0, &L,
                                 &B, &H);
    EXPECT_NEAR(H, expH, 1e-8) << "E " << E;
    EXPECT_NEAR(B, expLat * kDeg, 1e-15) << "E " << E;
  }
}

}  // namespace
