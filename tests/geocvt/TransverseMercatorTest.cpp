// The transverse Mercator block: points computed by PROJ, every status bit, and
// the series' accuracy against GeographicLib's exact transverse Mercator.
#include <gtest/gtest.h>
#include <GeographicLib/TransverseMercatorExact.hpp>

#include <cmath>
#include <cstdio>

#include "geocvt/QaGeoTrans.h"

namespace {

using qageocvt::CQaGeoTrans;
constexpr double kPi = 3.141592653589793;
constexpr double kDeg = kPi / 180;

CQaGeoTrans utm117() {
  CQaGeoTrans t;
  EXPECT_EQ(t.SetPrjPar(6378137, 6356752.314245179, 0, 117 * kDeg, 500000, 0, 0.9996), 0);
  return t;
}

TEST(TransverseMercator, DefaultRangesFromWgs84) {
  CQaGeoTrans t;
  ASSERT_EQ(t.SetPrjPar(6378137, 6356752.314245179, 0, 0, 0, 0, 1), 0);
  // The accepted ranges are the pole's northing and the easting 90° away.
  double e, n;
  EXPECT_EQ(t.Prj2BL(0, 10001965.72, &e, &n), 0);
  EXPECT_EQ(t.Prj2BL(0, 10001965.73, &e, &n), CQaGeoTrans::kNorthingRange);
  EXPECT_EQ(t.Prj2BL(18577793.65, 0, &e, &n) & CQaGeoTrans::kEastingRange, 0);
  EXPECT_EQ(t.Prj2BL(18577793.66, 0, &e, &n), CQaGeoTrans::kEastingRange);
}

// A default engine is WGS84 with origin 0, central meridian 0, no false offsets
// and scale factor 1, and converts exactly as an engine set up with those values
// (only the accepted ranges differ).
TEST(TransverseMercator, DefaultEngineConvertsAsOneSetUpForWgs84) {
  const CQaGeoTrans defaults;
  CQaGeoTrans wgs84;
  ASSERT_EQ(wgs84.SetPrjPar(6378137, 6356752.314245179, 0, 0, 0, 0, 1), 0);
  struct Point {
    double latDeg, lonDeg;
  };
  const Point points[] = {{0, 0}, {30, 1}, {-55, -7.85}, {45, 3}, {60, -6}, {-80, 8.5}, {89, 2}};
  for (const Point p : points) {
    const double lat = p.latDeg * kDeg, lon = p.lonDeg * kDeg;
    double e = 0, n = 0, eSet = 0, nSet = 0;
    ASSERT_EQ(defaults.BL2Prj(lat, lon, &e, &n), 0) << p.latDeg << ", " << p.lonDeg;
    ASSERT_EQ(wgs84.BL2Prj(lat, lon, &eSet, &nSet), 0) << p.latDeg << ", " << p.lonDeg;
    EXPECT_EQ(e, eSet) << "easting at " << p.latDeg << ", " << p.lonDeg;
    EXPECT_EQ(n, nSet) << "northing at " << p.latDeg << ", " << p.lonDeg;
    double latBack = 0, lonBack = 0, latSet = 0, lonSet = 0;
    ASSERT_EQ(defaults.Prj2BL(eSet, nSet, &latBack, &lonBack), 0) << p.latDeg << ", " << p.lonDeg;
    ASSERT_EQ(wgs84.Prj2BL(eSet, nSet, &latSet, &lonSet), 0) << p.latDeg << ", " << p.lonDeg;
    EXPECT_EQ(latBack, latSet) << "latitude back at " << p.latDeg << ", " << p.lonDeg;
    EXPECT_EQ(lonBack, lonSet) << "longitude back at " << p.latDeg << ", " << p.lonDeg;
  }
}

// Expected: PROJ 9.1.1 `proj -f %.3f +proj=tmerc +lon_0=117 +k=K +x_0=500000 +ellps=E`,
// to the centimetre.
TEST(TransverseMercator, PointsAsProjTmerc) {
  struct Case {
    const char* source;
    double a, b, lon0Deg, fe, k0;
    double latDeg, lonDeg;
    double easting, northing;
  };
  const Case cases[] = {
      {"UTM on WGS84 at the central meridian (+k=0.9996 +ellps=WGS84)", 6378137, 6356752.314245179,
       117, 500000, 0.9996, 30, 117, 500000, 3318785.35},
      {"UTM on WGS84 1° east (+k=0.9996 +ellps=WGS84)", 6378137, 6356752.314245179, 117, 500000,
       0.9996, 30, 118, 596450.15, 3319206.22},
      {"Gauss-Kruger on Beijing54 (+k=1 +ellps=krass)", 6378245, 6356863.018773047, 117, 500000, 1,
       40, 120, 756206.42, 4433921.00},
  };
  for (const Case& c : cases) {
    CQaGeoTrans t;
    ASSERT_EQ(t.SetPrjPar(c.a, c.b, 0, c.lon0Deg * kDeg, c.fe, 0, c.k0), 0) << c.source;
    double e = 0, n = 0, lat = 0, lon = 0;
    ASSERT_EQ(t.BL2Prj(c.latDeg * kDeg, c.lonDeg * kDeg, &e, &n), 0) << c.source;
    EXPECT_NEAR(e, c.easting, 0.005) << c.source;
    EXPECT_NEAR(n, c.northing, 0.005) << c.source;
    ASSERT_EQ(t.Prj2BL(e, n, &lat, &lon), 0) << c.source;
    EXPECT_NEAR(lat, c.latDeg * kDeg, 1e-12) << c.source;
    EXPECT_NEAR(lon, c.lonDeg * kDeg, 1e-12) << c.source;
  }
}

TEST(TransverseMercator, StatusBits) {
  CQaGeoTrans t;
  struct SetCase {
    double a, b, lat0, lon0, k0;
    int status;
  };
  const SetCase sets[] = {
      {6378137, 6356752, 0, 0, 0.29, CQaGeoTrans::kScaleFactor},
      {6378137, 6356752, 0, 0, 3.01, CQaGeoTrans::kScaleFactor},
      {6378137, 6356752, 1.6, 0, 1, CQaGeoTrans::kOriginLatitude},
      {6378137, 6356752, 0, -3.2, 1, CQaGeoTrans::kCentralMeridian},
      {6378137, 6356752, 0, 6.3, 1, CQaGeoTrans::kCentralMeridian},
      {0, 6356752, 0, 0, 1, CQaGeoTrans::kSemiMajor | CQaGeoTrans::kMinorAboveMajor},
      {6378137, 0, 0, 0, 1, CQaGeoTrans::kSemiMinor},
      {6356752, 6378137, 0, 0, 1, CQaGeoTrans::kMinorAboveMajor},
  };
  for (const SetCase& s : sets) {
    EXPECT_EQ(t.SetPrjPar(s.a, s.b, s.lat0, s.lon0, 0, 0, s.k0), s.status) << s.k0 << " " << s.lat0;
    double a, b, lat0, lon0, fe, fn, k0;
    t.GetPrjPar(&a, &b, &lat0, &lon0, &fe, &fn, &k0);
    EXPECT_EQ(a, 6378137);  // unchanged defaults
    EXPECT_EQ(k0, 1);
  }
  EXPECT_EQ(t.SetPrjPar(6378137, 6356752, 0, 0, 0, 0, 0.3), 0);
  EXPECT_EQ(t.SetPrjPar(6378137, 6356752, 0, 0, 0, 0, 3), 0);
  EXPECT_EQ(t.SetPrjPar(6378137, 6356752, 0, 4, 0, 0, 1), 0);
  double a, b, lat0, lon0, fe, fn, k0;
  t.GetPrjPar(&a, &b, &lat0, &lon0, &fe, &fn, &k0);
  EXPECT_DOUBLE_EQ(lon0, 4 - 2 * kPi);
}

TEST(TransverseMercator, RangeAndNineDegreeBits) {
  const CQaGeoTrans t = utm117();
  double e = -1, n = -1;
  EXPECT_EQ(t.BL2Prj(1.75, 117 * kDeg, &e, &n), CQaGeoTrans::kLatitudeRange);
  EXPECT_EQ(e, -1);
  EXPECT_EQ(t.BL2Prj(0.5, 117 * kDeg + 1.6, &e, &n), CQaGeoTrans::kLongitudeRange);
  EXPECT_EQ(e, -1);
  EXPECT_EQ(t.BL2Prj(40 * kDeg, 127 * kDeg, &e, &n), CQaGeoTrans::kBeyondNineDegrees);
  EXPECT_GT(e, 500000);  // written all the same
  double lat = -1, lon = -1;
  EXPECT_EQ(t.Prj2BL(e, n, &lat, &lon), CQaGeoTrans::kBeyondNineDegrees);
  EXPECT_NEAR(lon, 127 * kDeg, 1e-7);  // 10° out the series is good to a few cm only
  EXPECT_EQ(t.Prj2BL(500000 + 2e7, 0, &lat, &lon), CQaGeoTrans::kEastingRange);
  EXPECT_EQ(t.Prj2BL(500000, -1.1e7, &lat, &lon), CQaGeoTrans::kNorthingRange);
}

TEST(TransverseMercator, LongitudesAcrossTheAntimeridian) {
  CQaGeoTrans t;
  ASSERT_EQ(t.SetPrjPar(6378137, 6356752.314245179, 0, -178 * kDeg, 0, 0, 1), 0);
  double e = 0, n = 0;
  // 180° and -178° are 2° apart; Δλ = 358° trips the 9° bit before it becomes -2°.
  EXPECT_EQ(t.BL2Prj(10 * kDeg, kPi, &e, &n), CQaGeoTrans::kBeyondNineDegrees);
  double eRef = 0, nRef = 0;
  ASSERT_EQ(t.BL2Prj(10 * kDeg, -180 * kDeg, &eRef, &nRef), 0);
  EXPECT_NEAR(e, eRef, 1e-6);
  EXPECT_NEAR(n, nRef, 1e-6);
  EXPECT_LT(e, 0);

  // 200° is first moved to -160°.
  ASSERT_EQ(t.SetPrjPar(6378137, 6356752.314245179, 0, -160 * kDeg, 0, 0, 1), 0);
  EXPECT_EQ(t.BL2Prj(0.3, 200 * kDeg, &e, &n), 0);
  EXPECT_NEAR(e, 0, 1e-9);
}

TEST(TransverseMercator, CentralMeridianSnapAndSouthernHemisphere) {
  const CQaGeoTrans t = utm117();
  double lat, lon;
  ASSERT_EQ(t.Prj2BL(500000 + 0.9e-4, 3318785.35, &lat, &lon), 0);
  EXPECT_EQ(lon, 117 * kDeg);
  // The forward keeps a point 1e-8 degrees (1.1 mm) east of the meridian where
  // it is. Hand: on the equator the easting is FE + k0 a dl to dl^3, 0.0011128 m
  // (cct +proj=utm +zone=50 gives 500000.0011).
  double e, n;
  for (const double dl : {1e-8 * kDeg, -1e-8 * kDeg, 1.9e-10, 1e-13}) {
    ASSERT_EQ(t.BL2Prj(0, 117 * kDeg + dl, &e, &n), 0);
    EXPECT_NEAR(e - 500000, 0.9996 * 6378137 * ((117 * kDeg + dl) - 117 * kDeg), 1e-9) << dl;
  }

  CQaGeoTrans south;
  ASSERT_EQ(south.SetPrjPar(6378137, 6356752.314245179, 0, 117 * kDeg, 500000, 10000000, 0.9996),
            0);
  const CQaGeoTrans north = utm117();
  double eS, nS, eN, nN;
  ASSERT_EQ(south.BL2Prj(-30 * kDeg, 117 * kDeg, &eS, &nS), 0);
  ASSERT_EQ(north.BL2Prj(30 * kDeg, 117 * kDeg, &eN, &nN), 0);
  EXPECT_NEAR(nS, 10000000 - nN, 1e-6);
}

// The series against GeographicLib's exact transverse Mercator (Lee 1976 /
// Karney 2011), on WGS84 with k0 = 0.9996, bands of distance from the meridian.
TEST(TransverseMercator, SeriesAccuracyAgainstExactTransverseMercator) {
  const GeographicLib::TransverseMercatorExact exact(6378137, 1 / 298.257223563, 0.9996);
  CQaGeoTrans t;
  const double b = 6378137 * (1 - 1 / 298.257223563);
  ASSERT_EQ(t.SetPrjPar(6378137, b, 0, 0, 0, 0, 0.9996), 0);
  struct Band {
    double maxOffsetDeg;
    double tolerance;  // metres
  };
  for (const Band band : {Band{3, 1e-4}, Band{6, 1e-3}}) {
    double worstForward = 0, worstInverse = 0;
    for (double lat = -80; lat <= 84; lat += 2) {
      for (double off = -band.maxOffsetDeg; off <= band.maxOffsetDeg + 1e-9; off += 0.25) {
        double xr, yr, e, n, latBack, lonBack, latR, lonR;
        exact.Forward(0, lat, off, xr, yr);
        ASSERT_EQ(t.BL2Prj(lat * kDeg, off * kDeg, &e, &n), 0);
        worstForward = std::max(worstForward, std::hypot(e - xr, n - yr));
        ASSERT_EQ(t.Prj2BL(xr, yr, &latBack, &lonBack), 0);
        exact.Reverse(0, xr, yr, latR, lonR);
        // The inverse's error as a distance on the ground.
        const double dNorth = (latBack / kDeg - latR) * kDeg * 6.37e6;
        const double dEast = (lonBack / kDeg - lonR) * kDeg * 6.37e6 * std::cos(lat * kDeg);
        worstInverse = std::max(worstInverse, std::hypot(dNorth, dEast));
      }
    }
    std::printf("within %g deg of the meridian: forward %.3g m, inverse %.3g m\n",
                band.maxOffsetDeg, worstForward, worstInverse);
    EXPECT_LT(worstForward, band.tolerance) << band.maxOffsetDeg;
    EXPECT_LT(worstInverse, band.tolerance) << band.maxOffsetDeg;
  }
}

// On the central meridian the inverse's latitude is the footpoint latitude, the
// root of M(φ) = m, which the classical five Newton steps and this engine's series
// start with one step both reach to the last bit. Expected: GeographicLib 2.1
// TransverseMercatorExact::UTM() Reverse at x = 0, the exact meridian arc's
// inverse; the arc series M, cut after n⁵, lies up to 7.3e-15 rad from it on
// this table. A footpoint left at the series start (Snyder 3-26, to n⁴) is up to
// 5e-14 rad off.
TEST(TransverseMercator, FootpointLatitudeAsExactMeridianArc) {
  const GeographicLib::TransverseMercatorExact& exact =
      GeographicLib::TransverseMercatorExact::UTM();
  CQaGeoTrans utm;
  ASSERT_EQ(utm.SetPrjPar(6378137, 6356752.314245179, 0, 117 * kDeg, 500000, 0, 0.9996), 0);
  for (const double northing : {-9900000.0, -7000000.0, -3318785.35, -1000.0, 0.0, 1.0, 555555.5,
                                3318785.35, 6000000.0, 8500000.0, 9300000.0, 9990000.0}) {
    double lat, lon, expLat, expLon;
    ASSERT_EQ(utm.Prj2BL(500000, northing, &lat, &lon), 0) << northing;
    exact.Reverse(117, 0, northing, expLat, expLon);
    EXPECT_NEAR(lat, expLat * kDeg, 1e-14) << "northing " << northing;
    EXPECT_EQ(lon, 117 * kDeg) << "northing " << northing;
  }
}

}  // namespace
