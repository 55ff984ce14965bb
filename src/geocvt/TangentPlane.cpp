// WGS84 local east-north-up tangent plane (the static conversions of CQaGeoCvt).
// Forward: rotation of the geocentric difference into the frame at (L0, B0, H0),
// written with the prime-vertical radii (Hofmann-Wellenhof et al., GNSS, 2008,
// eq. 10.16 expanded). Inverse: the rotation back gives the point's distance p
// from the polar axis and its height Z over the equator; the latitude is the
// fixed point of tan B = (Z + e² N sin B) / p, solved to the last bit
// (GeodeticLatitude.h), and the height is the distance along the normal. The
// longitude comes from atan, so points must lie within 90° of longitude of the
// origin; a point on the origin's meridian (E = 0) keeps the starting height Hs.
#include <qageocvt/QaGeoCvt.h>

#include <cmath>

#include "geocvt/GeoConstants.h"
#include "geocvt/GeodeticLatitude.h"

using namespace qageocvt;

namespace {

constexpr double kE2 = (kWgs84A * kWgs84A - kWgs84B * kWgs84B) / (kWgs84A * kWgs84A);

double primeVerticalRadius(double lat) {
  const double s = std::sin(lat);
  return kWgs84A / std::sqrt(1 - kE2 * s * s);
}

}  // namespace

void CQaGeoCvt::Cvt_LBH2TPC_WGS84(double L, double B, double H, double L0, double B0, double H0,
                                  double* E, double* N, double* U) {
  const double R0 = primeVerticalRadius(B0);
  const double R = primeVerticalRadius(B);
  const double sinB = std::sin(B), cosB = std::cos(B);
  const double sinB0 = std::sin(B0), cosB0 = std::cos(B0);
  const double d = kE2 * (R0 * sinB0 - R * sinB);
  const double dl = L - L0;
  const double cosDl = std::cos(dl);
  *E = (R + H) * cosB * std::sin(dl);
  *N = (R + H) * (sinB * cosB0 - sinB0 * cosB * cosDl) + d * cosB0;
  *U = (R + H) * (sinB * sinB0 + cosB0 * cosB * cosDl) - (R0 + H0) + d * sinB0;
}

void CQaGeoCvt::Cvt_TPC2LBH_WGS84(double E, double N, double U, double /*Bs*/, double Hs, double L0,
                                  double B0, double H0, double* L, double* B, double* H) {
  const double R0 = primeVerticalRadius(B0);
  const double sinB0 = std::sin(B0), cosB0 = std::cos(B0);
  // In the geocentric frame turned to the origin's meridian, the point lies at
  // (R0 Q, E, R0 V - e² R0 sin B0).
  const double Q = (1 + H0 / R0) * cosB0 - sinB0 * N / R0 + cosB0 * U / R0;
  const double V = (1 + H0 / R0) * sinB0 + cosB0 * N / R0 + sinB0 * U / R0;
  const double K = std::sqrt(Q * Q + (E / R0) * (E / R0));
  const double newL = std::atan(E / (R0 * Q)) + L0;

  // The iteration tan B = V / K - e² (R0 sin B0 - R sin B) / (R0 K) is the
  // geocentric one with p = R0 K and Z = R0 V - e² R0 sin B0: solved directly.
  const double p = R0 * K;
  const double Z = R0 * V - kE2 * R0 * sinB0;
  const geodetic_latitude::Shape wgs84{kWgs84A, kWgs84B, kE2};
  const geodetic_latitude::Normal normal = geodetic_latitude::normal(wgs84, p, Z);
  *L = newL;
  *B = std::atan(normal.z / normal.q);
  // On the origin's meridian (to the double's resolution of the longitude) the
  // height E / (cos B sin ΔL) - R has no value and stays at the starting height.
  *H = newL - L0 == 0 ? Hs : geodetic_latitude::height(wgs84, p, Z, normal);
}
