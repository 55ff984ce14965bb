/*
 * Turns geocentric, tangent-plane, Lambert and transverse Mercator coordinates back into latitude
 * and longitude by plain iteration. The functions share no state: each works from its arguments
 * and writes through the output pointers after its loop. The tangent plane is tied to the WGS84
 * axes, while the others take their ellipsoid from the caller. The two map projections also return
 * a status: Lambert leaves the outputs unwritten on failure, whereas transverse Mercator writes
 * them even when it reports a point too far from its meridian.
 */
#include "LiteralAlgorithms.h"

#include <cmath>

namespace qageocvt::literal {
namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kHalfPi = kPi / 2;
constexpr double kTwoPi = 2 * kPi;
constexpr double kWgs84A = 6378137.0;
constexpr double kWgs84B = 6356752.314245179;
// Guards against a pass loop that never ends on degenerate input.
constexpr int kPassGuard = 1000;

// Length of the meridian from the equator to phi, as a series in sines of even multiples; its
// derivative is the meridian radius that the Newton steps divide by.
double arc(const TransverseMercatorTerms& t, double phi) {
  return t.arcA * phi - t.arcB * std::sin(2 * phi) + t.arcC * std::sin(4 * phi) -
         t.arcD * std::sin(6 * phi) + t.arcE * std::sin(8 * phi);
}

}  // namespace

void cxyz2lbh(double a, double b, double X, double Y, double Z, double* L, double* B, double* H) {
  const double f = (a - b) / a;
  const double e2 = f * (2 - f);
  const double p2 = X * X + Y * Y;
  const double p = std::sqrt(p2);
  // On the polar axis p is 0 and Z / p is infinite, which atan turns into a latitude of plus or
  // minus 90 degrees, so a pole needs no case of its own.
  double Lp = std::atan2(Y, X), Bp = std::atan(Z / p), Hp = std::sqrt(p2 + Z * Z) - a;
  for (int pass = 0; pass < kPassGuard; ++pass) {
    const double s = std::sin(Bp);
    const double N = a / std::sqrt(1 - e2 * s * s);
    const double Ln = std::atan2(Y, X);
    const double Bn = std::atan(Z / p + e2 * N * s / p);
    // The normal meets the axis e2 * N * s beyond the equatorial plane; the distance from there to
    // the point is N + H. Unlike p / cos(B) - N this holds at the poles, where it gives |Z| - b.
    const double Hn = std::sqrt(p2 + (Z + e2 * N * s) * (Z + e2 * N * s)) - N;
    // Computed heights are much coarser than 1e-16 m, so in practice a pass must reproduce the
    // last height exactly. Values that keep alternating in the last digit run until kPassGuard.
    const bool done =
        std::fabs(Ln - Lp) < 1e-16 && std::fabs(Bn - Bp) < 1e-16 && std::fabs(Hn - Hp) < 1e-16;
    Lp = Ln;
    Bp = Bn;
    Hp = Hn;
    if (done) break;
  }
  *L = Lp;
  *B = Bp;
  *H = Hp;
}

void tpc2lbh(double E, double N, double U, double Bs, double Hs, double L0, double B0, double H0,
             double* L, double* B, double* H) {
  const double e2 = (kWgs84A * kWgs84A - kWgs84B * kWgs84B) / (kWgs84A * kWgs84A);
  const auto radius = [e2](double lat) {
    return kWgs84A / std::sqrt(1 - e2 * std::sin(lat) * std::sin(lat));
  };
  const double R0 = radius(B0);
  // No real longitude is near -10000, so the first pass cannot pass the stopping test and at least
  // two are run.
  double Lc = -10000, Bc = Bs, Hc = Hs;
  double Ln = Lc, Bn = Bc, Hn = Hc;
  for (int pass = 0; pass < kPassGuard; ++pass) {
    const double R = radius(Bc);
    // Q, V and K are lengths divided by R0: Q and V lie in the origin's meridian plane, and K is
    // the distance from the axis. They do not change between passes; only R and d follow the
    // latitude.
    const double Q = (1 + H0 / R0) * std::cos(B0) - std::sin(B0) * N / R0 + std::cos(B0) * U / R0;
    const double V = (1 + H0 / R0) * std::sin(B0) + std::cos(B0) * N / R0 + std::sin(B0) * U / R0;
    const double K = std::sqrt(Q * Q + (E / R0) * (E / R0));
    const double d = e2 * (R0 * std::sin(B0) - R * std::sin(Bc));
    Ln = std::atan(E / (R0 * Q)) + L0;
    Bn = std::atan(V / K - d / (R0 * K));
    const double w = std::cos(Bc) * std::sin(Ln - L0);
    // Solves E = (R + H) * cos(B) * sin(L - L0) for H. With E = 0 there is nothing to divide by
    // and the previous height stays, at first Hs.
    Hn = w != 0 ? E / w - R : Hc;
    // Written as a negated "greater than" so that a NaN ends the loop.
    if (!(std::fabs(Lc - Ln) > 1e-9 || std::fabs(Bc - Bn) > 1e-9 || std::fabs(Hc - Hn) > 1e-9))
      break;
    Lc = Ln;
    Bc = Bn;
    Hc = Hn;
  }
  *L = Ln;
  *B = Bn;
  *H = Hn;
}

int lambertPrj2BL(const LambertTerms& t, double easting, double northing, double* lat,
                  double* lon) {
  double dx = easting - t.falseEasting;
  double dy = t.rho0 - (northing - t.falseNorthing);
  double rho = std::sqrt(dx * dx + dy * dy);
  // For a cone opening the other way rho takes the sign of n, and dx and dy turn with it so that
  // atan2 still measures the angle from the central meridian.
  if (t.n < 0) {
    rho = -rho;
    dx = -dx;
    dy = -dy;
  }
  // The apex of the cone is a pole, where longitude is undefined, so lon0 is returned.
  if (rho == 0) {
    *lat = t.n > 0 ? kHalfPi : -kHalfPi;
    *lon = t.lon0;
    return 0;
  }
  const double theta = std::atan2(dx, dy);
  const double tt = t.t0 * std::pow(rho / t.rho0, 1 / t.n);
  // Starting from x = tt makes the first phi the latitude on a sphere; later passes add the
  // eccentricity factor.
  double previous = 0, x = tt, phi = 0;
  int counter = 30;
  for (;;) {
    phi = kHalfPi - 2 * std::atan(x);
    if (!(std::fabs(phi - previous) > 4.85e-10 && counter != 0)) break;
    const double s = t.e * std::sin(phi);
    x = tt * std::pow((1 - s) / (1 + s), t.halfE);
    --counter;
    previous = phi;
  }
  // The 30th update brings counter to 0, and that counts as failure even if the phi after it has
  // settled.
  if (counter == 0) return CLambert1SP::kNorthingRange;
  double outLon = theta / t.n + t.lon0;
  // 2e-7 rad is about 1.3 m on the ground; smaller latitudes become exactly 0.
  if (std::fabs(phi) < 2e-7) phi = 0;
  phi = std::fmin(std::fmax(phi, -kHalfPi), kHalfPi);
  // A longitude just past 180 degrees is held there instead of jumping to the other sign; 3.2 is
  // further out and becomes 3.2 - 2 * pi = -3.083.
  if (outLon > kPi) outLon = outLon - kPi < 3.5e-6 ? kPi : outLon - kTwoPi;
  if (outLon < -kPi) outLon = std::fabs(outLon + kPi) < 3.5e-6 ? -kPi : outLon + kTwoPi;
  if (std::fabs(outLon) < 2e-7) outLon = 0;
  *lat = phi;
  *lon = std::fmin(std::fmax(outLon, -kPi), kPi);
  return 0;
}

int transverseMercatorPrj2BL(const TransverseMercatorTerms& t, double easting, double northing,
                             double* lat, double* lon) {
  // Undoing the false northing and scale gives the true meridian arc from the equator to the
  // footpoint, the latitude on the central meridian with this northing.
  const double m = t.arcAtOrigin + (northing - t.falseNorthing) / t.scale;
  const auto meridianRadius = [&t](double phi) {
    const double w = std::sqrt(1 - t.e2 * std::sin(phi) * std::sin(phi));
    return t.a * (1 - t.e2) / (w * w * w);
  };
  double phi = m / meridianRadius(0);
  for (int step = 0; step < 5; ++step) phi = phi + (m - arc(t, phi)) / meridianRadius(phi);

  const double R = meridianRadius(phi);
  const double N = t.a / std::sqrt(1 - t.e2 * std::sin(phi) * std::sin(phi));
  const double c = std::cos(phi), tn = std::tan(phi);
  // eta is already the squared quantity ep2 * cos^2, and e2 to e4 below are its powers; e2 is not
  // the eccentricity t.e2.
  const double eta = t.ep2 * c * c;
  double d = easting - t.falseEasting;
  // Offsets under 0.1 mm count as on the central meridian, which then gives exactly lon0.
  if (std::fabs(d) < 1e-4) d = 0;
  const double k = t.scale;
  const double t2 = tn * tn, t4 = t2 * t2, t6 = t4 * t2;
  const double e2 = eta * eta, e3 = e2 * eta, e4 = e3 * eta;
  // Only even powers of d appear, since points mirrored in the central meridian share a latitude;
  // the longitude series has the odd ones.
  double outLat =
      phi - std::pow(d, 2) * tn / (2 * R * N * k * k) +
      std::pow(d, 4) * tn * (5 + 3 * t2 + eta - 4 * e2 - 9 * t2 * eta) /
          (24 * R * std::pow(N, 3) * std::pow(k, 4)) -
      std::pow(d, 6) * tn *
          (61 + 90 * t2 + 46 * eta + 45 * t4 - 252 * t2 * eta - 3 * e2 + 100 * e3 - 66 * t2 * e2 -
           90 * t4 * eta + 88 * e4 + 225 * t4 * e2 + 84 * t2 * e3 - 192 * t2 * e4) /
          (720 * R * std::pow(N, 5) * std::pow(k, 6)) +
      std::pow(d, 8) * tn * (1385 + 3633 * t2 + 4095 * t4 + 1575 * t6) /
          (40320 * R * std::pow(N, 7) * std::pow(k, 8));
  const double dl = d / (N * c * k) -
                    std::pow(d, 3) * (1 + 2 * t2 + eta) / (6 * std::pow(N, 3) * c * k * k * k) +
                    std::pow(d, 5) *
                        (5 + 6 * eta + 28 * t2 - 3 * e2 + 8 * t2 * eta + 24 * t4 - 4 * e3 +
                         4 * t2 * e2 + 24 * t2 * e3) /
                        (120 * std::pow(N, 5) * c * std::pow(k, 5)) -
                    std::pow(d, 7) * (61 + 662 * t2 + 1320 * t4 + 720 * t6) /
                        (5040 * std::pow(N, 7) * c * std::pow(k, 7));
  double outLon = t.lon0 + dl;
  CQaGeoTrans::foldOverPole(&outLat, &outLon);
  *lat = outLat;
  *lon = outLon;
  // Tests dl rather than outLon, because the limit is on the distance from the central meridian
  // and folding may have changed outLon.
  return std::fabs(dl) > CQaGeoTrans::kSeriesLimit ? CQaGeoTrans::kBeyondNineDegrees : 0;
}

}  // namespace qageocvt::literal
