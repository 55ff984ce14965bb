// How far the library's inverse conversions lie from their classical iterations
// (LiteralAlgorithms.h) and from exact answers: for the geocentric and
// tangent-plane inverses the defining equations solved in long double (64-bit
// significand, so its own error is far below a double's), beside GeographicLib's
// Geocentric and LocalCartesian (in double: their own rounding is of the order
// of a nanometre); for the projections GeographicLib's Math::tauf (conformal
// latitude) and TransverseMercatorExact,
// as the maximum over grids that reach the poles, large heights, points near the
// polar axis and the projections' limits. Prints one table; no timing. Run:
//   build/default/bench/accuracy_report
#include <qageocvt/QaGeoCvt.h>
#include <GeographicLib/Geocentric.hpp>
#include <GeographicLib/LocalCartesian.hpp>
#include <GeographicLib/Math.hpp>
#include <GeographicLib/TransverseMercatorExact.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "LiteralAlgorithms.h"
#include "geocvt/GeocentricEllipsoid.h"
#include "geocvt/Lambert2SP.h"
#include "geocvt/QaGeoTrans.h"

namespace {

using GeographicLib::Geocentric;
constexpr double kPi = 3.141592653589793;
constexpr double kDeg = kPi / 180;
constexpr long double kDegL = 3.14159265358979323846264338327950288L / 180;

// Degrees from GeographicLib to radians without a second rounding.
long double radians(double degrees) {
  return degrees * kDegL;
}

struct Distance {
  double literalToNew = 0, newToExact = 0, literalToExact = 0;
  // Longitudes: compared modulo 2π (GeographicLib gives -180° where atan2 gives +π).
  void addLongitude(long double literal, long double ours, long double exact) {
    const auto near = [](long double x, long double ref) {
      return std::remainder(x - ref, 2 * 3.14159265358979323846264338327950288L) + ref;
    };
    add(near(literal, exact), near(ours, exact), exact);
  }
  void add(long double literal, long double ours, long double exact) {
    literalToNew = std::max(literalToNew, static_cast<double>(std::fabs(literal - ours)));
    newToExact = std::max(newToExact, static_cast<double>(std::fabs(ours - exact)));
    literalToExact = std::max(literalToExact, static_cast<double>(std::fabs(literal - exact)));
  }
};

// Long double WGS84 and the geodetic latitude as the fixed point of
// B = atan2(Z + e² N sin B, p), iterated until it repeats.
constexpr long double kA = 6378137.0L;
constexpr long double kB = 6356752.314245179L;
constexpr long double kE2 = (kA * kA - kB * kB) / (kA * kA);

struct GeodeticL {
  long double lon, lat, h;
};

GeodeticL geodeticExact(long double X, long double Y, long double Z) {
  const long double p = std::sqrt(X * X + Y * Y);
  long double lat = std::atan2(Z, p * (1 - kE2));
  for (int pass = 0; pass < 200; ++pass) {
    const long double s = std::sin(lat);
    const long double N = kA / std::sqrt(1 - kE2 * s * s);
    const long double next = std::atan2(Z + kE2 * N * s, p);
    const bool same = next == lat;
    lat = next;
    if (same) break;
  }
  const long double s = std::sin(lat), c = std::cos(lat);
  return {std::atan2(Y, X), lat, p * c + Z * s - kA * std::sqrt(1 - kE2 * s * s)};
}

// The tangent-plane point (E, N, U) of the frame at (L0, B0, H0) in geocentric
// coordinates, then geodeticExact.
GeodeticL tangentPlaneExact(double E, double N, double U, double L0, double B0, double H0) {
  const long double sb = std::sin(static_cast<long double>(B0));
  const long double cb = std::cos(static_cast<long double>(B0));
  const long double sl = std::sin(static_cast<long double>(L0));
  const long double cl = std::cos(static_cast<long double>(L0));
  const long double R0 = kA / std::sqrt(1 - kE2 * sb * sb);
  const long double X = (R0 + H0) * cb * cl - sl * E - sb * cl * N + cb * cl * U;
  const long double Y = (R0 + H0) * cb * sl + cl * E - sb * sl * N + cb * sl * U;
  const long double Z = (R0 * (1 - kE2) + H0) * sb + cb * N + sb * U;
  return geodeticExact(X, Y, Z);
}

struct Row {
  std::string operation, quantity, unit;
  Distance distance;
  int points;
};

std::vector<Row> rows;

void report(const std::string& operation, int points, const Distance& lat, const Distance& lon,
            const Distance* height) {
  rows.push_back({operation, "latitude", "rad", lat, points});
  rows.push_back({operation, "longitude", "rad", lon, points});
  if (height) rows.push_back({operation, "height", "m", *height, points});
}

void geocentricInverse() {
  const Geocentric& exact = Geocentric::WGS84();
  const qageocvt::GeocentricEllipsoid ours;  // WGS84
  Distance lat, lon, h;
  int points = 0;
  std::vector<double> latitudes = {-90, -89.99999, -89.9, -60, -30.5, -1e-7,    0, 1e-6,
                                   10,  45,        60,    80,  89.9,  89.99999, 90};
  std::vector<double> heights = {-10000, 0, 1000, 1e5, 1e6, 2e7, 3.6e7};
  std::vector<std::vector<double>> xyz;
  for (double b : latitudes)
    for (double l : {-180.0, -100.0, 0.0, 37.0, 117.0, 179.9})
      for (double hh : heights) {
        double X, Y, Z;
        exact.Forward(b, l, hh, X, Y, Z);
        xyz.push_back({X, Y, Z});
      }
  // Near the polar axis: p from 1e-9 m to 1 m.
  for (double p : {1e-9, 1e-6, 1e-3, 1.0})
    for (double Z : {6356752.314245179, -6356752.314245179, 6357752.0, 2e7})
      xyz.push_back({p, p / 3, Z});
  Distance gLat, gLon, gH;
  for (const auto& c : xyz) {
    double eLat, eLon, eH, oL, oB, oH, lL, lB, lH;
    exact.Reverse(c[0], c[1], c[2], eLat, eLon, eH);
    ours.CXYZ2LBH(c[0], c[1], c[2], &oL, &oB, &oH);
    qageocvt::literal::cxyz2lbh(ours.a(), ours.b(), c[0], c[1], c[2], &lL, &lB, &lH);
    const GeodeticL e = geodeticExact(c[0], c[1], c[2]);
    lat.add(lB, oB, e.lat);
    gLat.add(lB, oB, radians(eLat));
    h.add(lH, oH, e.h);
    gH.add(lH, oH, eH);
    // On the axis itself the longitude has no value.
    if (c[0] != 0 || c[1] != 0) {
      lon.addLongitude(lL, oL, e.lon);
      gLon.addLongitude(lL, oL, radians(eLon));
    }
    ++points;
  }
  report("CXYZ2LBH", points, lat, lon, &h);
  report("CXYZ2LBH vs GeographicLib", points, gLat, gLon, &gH);
}

void tangentPlaneInverse() {
  Distance lat, lon, h, gLat, gLon, gH;
  int points = 0, onMeridian = 0;
  for (double B0 : {-89.9, -45.0, 0.0, 30.5, 60.0, 89.9})
    for (double L0 : {114.3, -70.0}) {
      const double H0 = 20;
      const GeographicLib::LocalCartesian exact(B0, L0, H0, Geocentric::WGS84());
      for (double dB : {-1.0, -0.01, 0.0, 0.001, 0.5, 2.0})
        for (double dL : {-1.0, -0.01, 0.0, 0.001, 0.5, 2.0})
          for (double H : {-100.0, 0.0, 500.0, 1e4}) {
            // At the pole itself the longitude has no value and the classical
            // passes' height E / (cos B sin ΔL) - R none either: left out.
            const double B = B0 + dB;
            if (!(std::fabs(B) < 90)) continue;
            double E, N, U, oL, oB, oH, lL, lB, lH, eLat, eLon, eH;
            CQaGeoCvt::Cvt_LBH2TPC_WGS84((L0 + dL) * kDeg, B * kDeg, H, L0 * kDeg, B0 * kDeg, H0,
                                         &E, &N, &U);
            CQaGeoCvt::Cvt_TPC2LBH_WGS84(E, N, U, B0 * kDeg, H0, L0 * kDeg, B0 * kDeg, H0, &oL, &oB,
                                         &oH);
            qageocvt::literal::tpc2lbh(E, N, U, B0 * kDeg, H0, L0 * kDeg, B0 * kDeg, H0, &lL, &lB,
                                       &lH);
            exact.Reverse(E, N, U, eLat, eLon, eH);
            const GeodeticL e = tangentPlaneExact(E, N, U, L0 * kDeg, B0 * kDeg, H0);
            lat.add(lB, oB, e.lat);
            gLat.add(lB, oB, radians(eLat));
            lon.addLongitude(lL, oL, e.lon);
            gLon.addLongitude(lL, oL, radians(eLon));
            // On the origin's meridian both keep the starting height by design.
            if (E != 0 && oL - L0 * kDeg != 0) {
              h.add(lH, oH, e.h);
              gH.add(lH, oH, eH);
            } else {
              ++onMeridian;
            }
            ++points;
          }
    }
  report("TPC2LBH", points, lat, lon, &h);
  report("TPC2LBH vs GeographicLib", points, gLat, gLon, &gH);
  std::printf("TPC2LBH: %d points on the origin's meridian keep the starting height\n", onMeridian);
}

// The exact latitude of the Lambert inverse for the t the engine computes.
long double lambertExactLatitude(const qageocvt::LambertTerms& t, double easting, double northing) {
  double dx = easting - t.falseEasting;
  double dy = t.rho0 - (northing - t.falseNorthing);
  double rho = std::sqrt(dx * dx + dy * dy);
  if (t.n < 0) rho = -rho;
  const double tt = t.t0 * std::pow(rho / t.rho0, 1 / t.n);
  const double taup = (1 / tt - tt) / 2;  // tan χ = sinh(-ln t)
  return std::atan(static_cast<long double>(GeographicLib::Math::tauf(taup, t.e)));
}

void lambertInverse() {
  Distance lat, lon;
  int points = 0;
  struct Cone {
    double lat0, lon0, p1, p2;
  };
  for (const Cone& cone : {Cone{0, 105, 25, 47}, Cone{-45, -60, -40, -50}, Cone{45, 0, 40, 50}}) {
    qageocvt::CLambert2SP engine;
    engine.SetPrjPar(6378137, 0.0033528106647474805, cone.lat0 * kDeg, cone.lon0 * kDeg, cone.p1,
                     cone.p2, 500000, 0);
    const qageocvt::LambertTerms terms = engine.oneParallel().terms();
    const double apex = cone.p1 > 0 ? 90 : -90;
    for (double b = -80; b <= 89.999; b += 7.3)
      for (double b2 : {b, apex - (apex > 0 ? 1e-6 : -1e-6), 0.0, 1e-7})
        for (double dl : {0.0, 1e-9, 5.0, 30.0, 90.0, -120.0}) {
          double E, N, oB, oL, lB, lL;
          if (engine.BL2Prj(b2 * kDeg, (cone.lon0 + dl) * kDeg, &E, &N)) continue;
          if (engine.Prj2BL(E, N, &oB, &oL)) continue;
          if (qageocvt::literal::lambertPrj2BL(terms, E, N, &lB, &lL)) continue;
          long double exactLat = lambertExactLatitude(terms, E, N);
          if (std::fabs(exactLat) < 2e-7L) exactLat = 0;  // both snap there
          lat.add(lB, oB, exactLat);
          lon.add(lL, oL, oL);  // the longitude's formula is unchanged
          ++points;
        }
  }
  report("lambert_Prj2LBH", points, lat, lon, nullptr);
}

// Latitudes up to 84° (the UTM zones' limit), or from there to 89.9°.
void utmInverse(bool polar) {
  qageocvt::CQaGeoTrans engine;
  engine.SetPrjPar(6378137, 6356752.314245179, 0, 117 * kDeg, 500000, 0, 0.9996);
  const qageocvt::TransverseMercatorTerms terms = engine.terms();
  const GeographicLib::TransverseMercatorExact& exact =
      GeographicLib::TransverseMercatorExact::UTM();
  std::vector<double> latitudes;
  if (polar) {
    latitudes = {-89.9, -89.0, -86.0, 86.0, 89.0, 89.9};
  } else {
    for (double b = -84; b <= 84; b += 1.75) latitudes.push_back(b);
  }
  Distance lat, lon;
  int points = 0;
  for (double b : latitudes)
    for (double dl : {0.0, 1e-6, 0.5, 3.0, 6.0, 9.0, -9.0}) {
      double E, N, oB, oL, lB, lL, eLat, eLon;
      engine.BL2Prj(b * kDeg, (117 + dl) * kDeg, &E, &N);
      engine.Prj2BL(E, N, &oB, &oL);
      qageocvt::literal::transverseMercatorPrj2BL(terms, E, N, &lB, &lL);
      exact.Reverse(117, E - 500000, N, eLat, eLon);
      lat.add(lB, oB, radians(eLat));
      lon.addLongitude(lL, oL, radians(eLon));
      ++points;
    }
  report(polar ? "utm_Prj2LBH 84-89.9 deg" : "utm_Prj2LBH", points, lat, lon, nullptr);
}

}  // namespace

int main() {
  geocentricInverse();
  tangentPlaneInverse();
  lambertInverse();
  utmInverse(false);
  utmInverse(true);
  std::printf("\n%-26s %-9s %-4s %7s %16s %16s %16s\n", "operation", "quantity", "unit", "points",
              "|literal-new|", "|new-exact|", "|literal-exact|");
  for (const Row& r : rows)
    std::printf("%-26s %-9s %-4s %7d %16.3e %16.3e %16.3e\n", r.operation.c_str(),
                r.quantity.c_str(), r.unit.c_str(), r.points, r.distance.literalToNew,
                r.distance.newToExact, r.distance.literalToExact);
  return 0;
}
