// The Lambert engines: the two-parallel engine's equivalent one-parallel set, the
// point PROJ computes, the status bits, the inverse's rounding rules, the defaults,
// agreement with PROJ's lcc, also next to both poles, and the inverse's latitude
// against GeographicLib's.
#include <gtest/gtest.h>
#include <GeographicLib/LambertConformalConic.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "ReferenceProj.h"
#include "geocvt/Lambert1SP.h"
#include "geocvt/Lambert2SP.h"

namespace {

using qageocvt::CLambert1SP;
using qageocvt::CLambert2SP;
constexpr double kPi = 3.141592653589793;
constexpr double kDeg = kPi / 180;
constexpr double kF = 0.0033528106647474805;

TEST(Lambert, EquivalentOneParallelSet) {
  struct Case {
    const char* name;
    double lat0Deg, p1, p2;
    double lat0Equiv, scaleEquiv, fnEquiv;
    double lat0Tol, scaleTol, fnTol;
  };
  const Case cases[] = {
      {"defaults (40°, 50°, origin 45°)", 45, 40, 50, 0.7866915404219, 0.9962042474518,
       8204.2214438, 1e-13, 1e-13, 1e-7},
      {"origin on the equator", 0, 40, 50, 0.7866915404219, 0.9962042474518, 5475859.5837411, 1e-13,
       1e-13, 1e-7},
      {"equal parallels", 40, 40, 40, 40 * kDeg, 1, 0, 1e-15, 0, 0},
  };
  const CLambert2SP defaults;
  EXPECT_NEAR(defaults.equivalentOriginLatitude(), 0.7866915404219, 1e-13);
  EXPECT_NEAR(defaults.equivalentScale(), 0.9962042474518, 1e-13);
  EXPECT_NEAR(defaults.equivalentFalseNorthing(), 8204.2214438, 1e-7);
  for (const Case& c : cases) {
    CLambert2SP l;
    ASSERT_EQ(l.SetPrjPar(6378137, kF, c.lat0Deg * kDeg, 0, c.p1, c.p2, 0, 0), 0) << c.name;
    EXPECT_NEAR(l.equivalentOriginLatitude(), c.lat0Equiv, c.lat0Tol) << c.name;
    EXPECT_NEAR(l.equivalentScale(), c.scaleEquiv, c.scaleTol) << c.name;
    EXPECT_NEAR(l.equivalentFalseNorthing(), c.fnEquiv, c.fnTol) << c.name;
    double e = -1, n = -1;
    ASSERT_EQ(l.BL2Prj(c.lat0Deg * kDeg, 0, &e, &n), 0) << c.name;  // the origin
    EXPECT_NEAR(e, 0, 1e-6) << c.name;
    EXPECT_NEAR(n, 0, 1e-6) << c.name;
  }
}

// Expected: PROJ 9.1.1 `proj -f %.3f +proj=lcc +lat_1=25 +lat_2=47 +lat_0=25 +lon_0=105
// +ellps=WGS84` of 110°E 35°N, to the centimetre.
TEST(Lambert, PointBothWaysAsProjLcc) {
  CLambert2SP l;
  ASSERT_EQ(l.SetPrjPar(6378137, kF, 25 * kDeg, 105 * kDeg, 25, 47, 0, 0), 0);
  double e, n, lat, lon;
  ASSERT_EQ(l.BL2Prj(35 * kDeg, 110 * kDeg, &e, &n), 0);
  EXPECT_NEAR(e, 447981.83, 0.005);
  EXPECT_NEAR(n, 1107435.29, 0.005);
  ASSERT_EQ(l.Prj2BL(e, n, &lat, &lon), 0);
  EXPECT_NEAR(lat, 35 * kDeg, 2e-12);
  EXPECT_NEAR(lon, 110 * kDeg, 2e-12);
}

TEST(Lambert, StatusBitsAndUnchangedEngine) {
  struct Case {
    const char* name;
    double a, f, lat0, lon0, p1, p2;
    int status;
  };
  const Case cases[] = {
      {"flattening 0.5", 6378137, 0.5, 0.7, 0, 40, 50, CLambert2SP::kFlattening},
      {"opposite parallels", 6378137, kF, 0.7, 0, -30, 30, CLambert2SP::kOppositeParallels},
      {"both parallels zero", 6378137, kF, 0.7, 0, 0, 0,
       CLambert2SP::kOppositeParallels | CLambert2SP::kBothParallelsZero},
      {"no semi-major axis", 0, kF, 0.7, 0, 40, 50, CLambert2SP::kSemiMajor},
      {"first parallel at the pole", 6378137, kF, 0.7, 0, 90, 50, CLambert2SP::kFirstParallel},
      {"second parallel beyond", 6378137, kF, 0.7, 0, 40, -91, CLambert2SP::kSecondParallel},
      {"origin at the pole", 6378137, kF, kPi / 2, 0, 40, 50, CLambert2SP::kOriginLatitude},
      {"central meridian", 6378137, kF, 0.7, 7, 40, 50, CLambert2SP::kCentralMeridian},
  };
  for (const Case& c : cases) {
    CLambert2SP l;
    EXPECT_EQ(l.SetPrjPar(c.a, c.f, c.lat0, c.lon0, c.p1, c.p2, 0, 0), c.status) << c.name;
    double a, f, lat0, lon0, p1, p2, fe, fn;
    l.GetPrjPar(&a, &f, &lat0, &lon0, &p1, &p2, &fe, &fn);
    EXPECT_EQ(a, 6378137) << c.name;
    EXPECT_DOUBLE_EQ(p1, 40) << c.name;
    EXPECT_DOUBLE_EQ(p2, 50) << c.name;
  }
}

TEST(Lambert, UnusableOneParallelSetFailsEveryConversion) {
  // Nearly opposite parallels: n, and so φ0', lies within 4.89e-6 of 0.
  CLambert2SP l;
  const int status = l.SetPrjPar(6378137, kF, 0.5, 0, -30, 30.0001, 0, 0);
  EXPECT_EQ(status, CLambert2SP::kOriginLatitude);
  double e = -1, n = -1, lat = -1, lon = -1;
  EXPECT_EQ(l.BL2Prj(0.5, 0.1, &e, &n), CLambert2SP::kOriginLatitude);
  EXPECT_EQ(l.Prj2BL(0, 0, &lat, &lon), CLambert2SP::kOriginLatitude);
  EXPECT_EQ(e, -1);
  double p1, p2, a, f, lat0, lon0, fe, fn;
  l.GetPrjPar(&a, &f, &lat0, &lon0, &p1, &p2, &fe, &fn);
  EXPECT_DOUBLE_EQ(p1, -30);  // the two-parallel values stay stored
}

TEST(Lambert, SouthernConeAndPoles) {
  CLambert2SP north, south;
  ASSERT_EQ(north.SetPrjPar(6378137, kF, 45 * kDeg, 0, 40, 50, 0, 0), 0);
  ASSERT_EQ(south.SetPrjPar(6378137, kF, -45 * kDeg, 0, -40, -50, 0, 0), 0);
  EXPECT_LT(south.equivalentOriginLatitude(), 0);
  EXPECT_NEAR(south.equivalentFalseNorthing(), -north.equivalentFalseNorthing(), 1e-6);
  double e, n, lat, lon;
  ASSERT_EQ(south.BL2Prj(-35 * kDeg, 10 * kDeg, &e, &n), 0);
  ASSERT_EQ(south.Prj2BL(e, n, &lat, &lon), 0);
  EXPECT_NEAR(lat, -35 * kDeg, 1e-11);
  EXPECT_NEAR(lon, 10 * kDeg, 1e-11);

  ASSERT_EQ(north.BL2Prj(kPi / 2, 0.3, &e, &n), 0);  // the apex: ρ = 0
  EXPECT_NEAR(e, 0, 1e-9);
  ASSERT_EQ(north.Prj2BL(e, n, &lat, &lon), 0);
  EXPECT_EQ(lat, kPi / 2);
  EXPECT_EQ(north.BL2Prj(-kPi / 2, 0.3, &e, &n), CLambert2SP::kLatitudeRange);
  EXPECT_EQ(north.BL2Prj(0.3, -3.2, &e, &n), CLambert2SP::kLongitudeRange);
  EXPECT_EQ(north.Prj2BL(5e8, 0, &lat, &lon), CLambert2SP::kEastingRange);
}

TEST(Lambert, AgreesWithProjLcc) {
  struct System {
    double lat0, lon0, p1, p2, fe, fn;
  };
  for (const System s : {System{0, 105, 25, 47, 0, 0}, System{45, 3, 40, 50, 700000, 6600000},
                         System{-30, 140, -20, -40, 1000, 2000}}) {
    const std::string def = "+proj=lcc +ellps=WGS84 +lat_0=" + std::to_string(s.lat0) +
                            " +lon_0=" + std::to_string(s.lon0) +
                            " +lat_1=" + std::to_string(s.p1) + " +lat_2=" + std::to_string(s.p2) +
                            " +x_0=" + std::to_string(s.fe) + " +y_0=" + std::to_string(s.fn);
    qageocvt::test::ReferenceProj lcc(def);
    ASSERT_TRUE(lcc.valid()) << def;
    CLambert2SP l;
    ASSERT_EQ(l.SetPrjPar(6378137, 1 / 298.257223563, s.lat0 * kDeg, s.lon0 * kDeg, s.p1, s.p2,
                          s.fe, s.fn),
              0)
        << def;
    double worstForward = 0, worstInverse = 0;
    const double mid = (s.p1 + s.p2) / 2;
    for (double dLat = -30; dLat <= 30; dLat += 3) {
      for (double dLon = -30; dLon <= 30; dLon += 3) {
        const double lat = (mid + dLat) * kDeg, lon = (s.lon0 + dLon) * kDeg;
        if (std::fabs(lat) >= kPi / 2) continue;
        const PJ_COORD ref = lcc.forward(lon, lat, 0);
        double e, n, latBack, lonBack;
        ASSERT_EQ(l.BL2Prj(lat, lon, &e, &n), 0);
        worstForward = std::max({worstForward, std::fabs(e - ref.xy.x), std::fabs(n - ref.xy.y)});
        ASSERT_EQ(l.Prj2BL(ref.xy.x, ref.xy.y, &latBack, &lonBack), 0);
        const PJ_COORD back = lcc.inverse(ref.xy.x, ref.xy.y, 0);
        worstInverse = std::max(
            {worstInverse, std::fabs(latBack - back.lp.phi), std::fabs(lonBack - back.lp.lam)});
      }
    }
    EXPECT_LT(worstForward, 1e-6) << def;
    EXPECT_LT(worstInverse, 1e-11) << def;
  }
}

// Default engines are the set-up ones: the one-parallel engine is WGS84 with
// origin 45°, scale factor 1; the two-parallel one has parallels 40° and 50° too.
// Both convert exactly as engines given those values.
TEST(Lambert, DefaultEnginesConvertAsSetUpOnes) {
  const CLambert1SP oneDefault;
  CLambert1SP oneSet;
  ASSERT_EQ(oneSet.SetPrjPar(6378137, kF, 45 * kDeg, 0, 0, 0, 1), 0);
  const CLambert2SP twoDefault;
  CLambert2SP twoSet;
  ASSERT_EQ(twoSet.SetPrjPar(6378137, kF, 45 * kDeg, 0, 40, 50, 0, 0), 0);
  struct Point {
    double latDeg, lonDeg;
  };
  const Point points[] = {{45, 0}, {30, 20}, {60, -40}, {-10, 100}, {89, 179}, {0.5, -0.5}};
  for (const Point p : points) {
    const double lat = p.latDeg * kDeg, lon = p.lonDeg * kDeg;
    double e[4], n[4], latBack[4], lonBack[4];
    ASSERT_EQ(oneDefault.BL2Prj(lat, lon, &e[0], &n[0]), 0) << p.latDeg << ", " << p.lonDeg;
    ASSERT_EQ(oneSet.BL2Prj(lat, lon, &e[1], &n[1]), 0) << p.latDeg << ", " << p.lonDeg;
    ASSERT_EQ(twoDefault.BL2Prj(lat, lon, &e[2], &n[2]), 0) << p.latDeg << ", " << p.lonDeg;
    ASSERT_EQ(twoSet.BL2Prj(lat, lon, &e[3], &n[3]), 0) << p.latDeg << ", " << p.lonDeg;
    ASSERT_EQ(oneDefault.Prj2BL(e[1], n[1], &latBack[0], &lonBack[0]), 0) << p.latDeg;
    ASSERT_EQ(oneSet.Prj2BL(e[1], n[1], &latBack[1], &lonBack[1]), 0) << p.latDeg;
    ASSERT_EQ(twoDefault.Prj2BL(e[3], n[3], &latBack[2], &lonBack[2]), 0) << p.latDeg;
    ASSERT_EQ(twoSet.Prj2BL(e[3], n[3], &latBack[3], &lonBack[3]), 0) << p.latDeg;
    for (int engine : {0, 2}) {
      const char* name = engine == 0 ? "one-parallel" : "two-parallel";
      EXPECT_EQ(e[engine], e[engine + 1]) << name << " easting at " << p.latDeg << ", " << p.lonDeg;
      EXPECT_EQ(n[engine], n[engine + 1])
          << name << " northing at " << p.latDeg << ", " << p.lonDeg;
      EXPECT_EQ(latBack[engine], latBack[engine + 1]) << name << " latitude at " << p.latDeg;
      EXPECT_EQ(lonBack[engine], lonBack[engine + 1]) << name << " longitude at " << p.lonDeg;
    }
  }
}

// The inverse returns values within 2e-7 rad of 0 as 0, and a longitude less than
// 3.5e-6 rad beyond ±180° as ±180° on its own side; further out they are kept or
// wrapped. Each point is projected first, then taken back.
TEST(Lambert, InverseRoundsNearZeroAndTheAntimeridian) {
  struct Case {
    const char* rule;
    double lon0Deg, lat, lon;
    double latBack, lonBack;
    bool exact;  // the result is the rounded value itself
  };
  const Case cases[] = {
      {"1e-7 rad from the equator is on it", 0, 1e-7, 0.1, 0, 0.1, false},
      {"3e-7 rad from the equator is kept", 0, 3e-7, 0.1, 3e-7, 0.1, false},
      {"1e-7 rad from Greenwich is on it", 0, 0.5, 1e-7, 0.5, 0, true},
      {"3e-7 rad from Greenwich is kept", 0, 0.5, 3e-7, 0.5, 3e-7, false},
      {"1e-6 rad beyond +180° is +180°", 170, 0.5, kPi + 1e-6, 0.5, kPi, true},
      {"1e-5 rad beyond +180° wraps to -180° + 1e-5", 170, 0.5, kPi + 1e-5, 0.5, -kPi + 1e-5,
       false},
      {"1e-6 rad beyond -180° is -180°", -170, 0.5, kPi - 1e-6, 0.5, -kPi, true},
  };
  for (const Case& c : cases) {
    CLambert2SP l;
    ASSERT_EQ(l.SetPrjPar(6378137, kF, 45 * kDeg, c.lon0Deg * kDeg, 40, 50, 0, 0), 0) << c.rule;
    double e = 0, n = 0, lat = -1, lon = -1;
    ASSERT_EQ(l.BL2Prj(c.lat, c.lon, &e, &n), 0) << c.rule;
    ASSERT_EQ(l.Prj2BL(e, n, &lat, &lon), 0) << c.rule;
    // Otherwise the round trip is good to 1e-11 rad.
    if (c.exact) {
      EXPECT_EQ(lon, c.lonBack) << c.rule;
    } else {
      EXPECT_NEAR(lon, c.lonBack, 1e-11) << c.rule;
    }
    if (c.latBack == 0) {
      EXPECT_EQ(lat, 0) << c.rule;
    } else {
      EXPECT_NEAR(lat, c.latBack, 1e-11) << c.rule;
    }
  }
}

// Next to the poles, against PROJ 9.1 +proj=lcc. At the pole on the cone's apex
// side ρ tends to 0 and the coordinates to those of the apex; at the other pole ρ
// grows without bound, so that side is compared relative to the coordinates' size.
// Southern parallels cannot be packed into a parameter set, so the southern cones
// are set up on the engine itself.
TEST(Lambert, NextToBothPolesAgreesWithProjLcc) {
  struct Cone {
    const char* name;
    double lat0, lon0, p1, p2, fe, fn;
  };
  const Cone cones[] = {
      {"northern cone, 40° and 50°", 45, 0, 40, 50, 0, 0},
      {"southern cone, -40° and -50°", -45, 0, -40, -50, 0, 0},
      {"southern cone, -20° and -40°, false origin", -30, 140, -20, -40, 1000, 2000},
  };
  for (const Cone& c : cones) {
    char def[200];
    std::snprintf(def, sizeof def,
                  "+proj=lcc +ellps=WGS84 +lat_0=%.17g +lon_0=%.17g +lat_1=%.17g +lat_2=%.17g "
                  "+x_0=%.17g +y_0=%.17g",
                  c.lat0, c.lon0, c.p1, c.p2, c.fe, c.fn);
    qageocvt::test::ReferenceProj lcc(def);
    ASSERT_TRUE(lcc.valid()) << def;
    CLambert2SP l;
    ASSERT_EQ(l.SetPrjPar(6378137, 1 / 298.257223563, c.lat0 * kDeg, c.lon0 * kDeg, c.p1, c.p2,
                          c.fe, c.fn),
              0)
        << c.name;
    const double apexPole = c.p1 > 0 ? 90 : -90;
    for (const double pole : {apexPole, -apexPole}) {
      const bool apex = pole == apexPole;
      for (const double fromPoleDeg : {1e-2, 1e-4, 1e-6, 1e-8}) {
        for (const double lonDeg : {-170.0, -22.0, 0.0, 52.0, 126.0, 179.0}) {
          const double lat = (pole > 0 ? 90 - fromPoleDeg : -90 + fromPoleDeg) * kDeg;
          const double lon = lonDeg * kDeg;
          const PJ_COORD ref = lcc.forward(lon, lat, 0);
          double e = 0, n = 0;
          ASSERT_EQ(l.BL2Prj(lat, lon, &e, &n), 0) << c.name << " at " << lat << ", " << lon;
          const double size = std::max(std::fabs(ref.xy.x), std::fabs(ref.xy.y));
          const double tolerance = apex ? 1e-6 : 1e-12 * size;
          EXPECT_NEAR(e, ref.xy.x, tolerance)
              << c.name << (apex ? ", apex pole" : ", far pole") << ", " << fromPoleDeg
              << "° from it, longitude " << lonDeg << "°";
          EXPECT_NEAR(n, ref.xy.y, tolerance)
              << c.name << (apex ? ", apex pole" : ", far pole") << ", " << fromPoleDeg
              << "° from it, longitude " << lonDeg << "°";
          if (!apex) continue;
          double latBack = 0, lonBack = 0;
          ASSERT_EQ(l.Prj2BL(ref.xy.x, ref.xy.y, &latBack, &lonBack), 0) << c.name;
          const PJ_COORD back = lcc.inverse(ref.xy.x, ref.xy.y, 0);
          EXPECT_NEAR(latBack, back.lp.phi, 1e-12)
              << c.name << ", " << fromPoleDeg << "° from the apex pole";
          // Near the pole a longitude is poorly defined: compare it as a distance.
          EXPECT_LT(6378137 * std::cos(lat) * std::fabs(lonBack - back.lp.lam), 1e-6)
              << c.name << ", " << fromPoleDeg << "° from the apex pole, longitude " << lonDeg
              << "°";
        }
      }
    }
  }
}

// The inverse's latitude is exact to about 1e-15 rad (Karney's series from the
// conformal latitude), where the Snyder 7-9 passes, stopping once the latitude
// moves by 4.85e-10 rad, were up to 3e-12 rad off. Expected: GeographicLib 2.1
// LambertConformalConic (WGS84, the same parallels, k = 1) Forward gives the
// plane point of each (φ, λ), shifted to this engine's origin and false easting;
// the inverse must give (φ, λ) back.
TEST(Lambert, InverseLatitudeAsGeographicLib) {
  struct System {
    double lat0, lon0, p1, p2;
  };
  for (const System s : {System{0, 105, 25, 47}, System{-45, -60, -40, -50}}) {
    const GeographicLib::LambertConformalConic exact(6378137, 1 / 298.257223563, s.p1, s.p2, 1);
    CLambert2SP l;
    ASSERT_EQ(l.SetPrjPar(6378137, 1 / 298.257223563, s.lat0 * kDeg, s.lon0 * kDeg, s.p1, s.p2,
                          500000, 0),
              0);
    double x0, y0;
    exact.Forward(s.lon0, s.lat0, s.lon0, x0, y0);
    const double apex = s.p1 > 0 ? 1 : -1;
    for (const double latDeg : {-80.0, -60.0, -36.0, -12.5, 0.5, 25.0, 36.0, 47.0, 70.0, 89.9999}) {
      for (const double dLon : {-30.0, -2.0, 0.0, 7.5, 30.0}) {
        const double lat = apex * latDeg * kDeg, lon = (s.lon0 + dLon) * kDeg;
        double x, y, latBack, lonBack;
        exact.Forward(s.lon0, apex * latDeg, s.lon0 + dLon, x, y);
        ASSERT_EQ(l.Prj2BL(x + 500000, y - y0, &latBack, &lonBack), 0) << latDeg << " " << dLon;
        EXPECT_NEAR(latBack, lat, 2e-15) << "lat " << apex * latDeg << " dLon " << dLon;
        // 1e-4° from the apex, ρ is 11 m and a nanometre moves λ by 1e-10 rad.
        if (latDeg < 89) {
          EXPECT_NEAR(lonBack, lon, 2e-14) << "lat " << apex * latDeg << " dLon " << dLon;
        }
      }
    }
  }
}

}  // namespace
