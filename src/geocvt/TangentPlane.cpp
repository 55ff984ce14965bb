// WGS84 local east-north-up tangent plane (the static conversions of CQaGeoCvt).
// Forward: rotation of the geocentric difference into the frame at (L0, B0, H0),
// written with the prime-vertical radii (Hofmann-Wellenhof et al., GNSS, 2008,
// eq. 10.16 expanded). Inverse: the rotation back gives the point's distance p
// from the polar axis and its height Z over the equator; the latitude is the
// fixed point of tan B = (Z + e² N sin B) / p, solved to the last bit
// (GeodeticLatitude.h), and the height is the distance along the normal. The
// longitude comes from atan, so points must lie within 90° of longitude of the
// origin; a point on the origin's meridian (E = 0) keeps the starting height Hs.
// Hosts convert many points about one origin: each thread keeps the origin's
// sine, cosine and radius for the last latitude it was given.
#include <qageocvt/QaGeoCvt.h>

#include <cmath>
#include <cstring>

#include "geocvt/GeoConstants.h"
#include "geocvt/GeodeticFromGeocentric.h"

using namespace qageocvt;

namespace {

constexpr double kE2 = (kWgs84A * kWgs84A - kWgs84B * kWgs84B) / (kWgs84A * kWgs84A);
constexpr geodetic_latitude::Shape kWgs84Shape{kWgs84A, kWgs84B, kE2};

double primeVerticalRadius(double lat) {
  const double s = std::sin(lat);
  return kWgs84A / std::sqrt(1 - kE2 * s * s);
}

struct Origin {
  double B0, sinB0, cosB0, R0;
};

// The terms of the origin's latitude B0, computed once for a run of calls with
// the same B0 (the same bits: -0 and +0 have sines of their own sign).
const Origin& origin(double B0) {
  thread_local Origin last{std::nan(""), 0, 0, 0};
  if (std::memcmp(&last.B0, &B0, sizeof B0) != 0)
    last = {B0, std::sin(B0), std::cos(B0), primeVerticalRadius(B0)};
  return last;
}

}  // namespace

void CQaGeoCvt::Cvt_LBH2TPC_WGS84(double L, double B, double H, double L0, double B0, double H0,
                                  double* E, double* N, double* U) {
  const Origin& o = origin(B0);
  const double sinB0 = o.sinB0, cosB0 = o.cosB0, R0 = o.R0;
  const double R = primeVerticalRadius(B);
  const double sinB = std::sin(B), cosB = std::cos(B);
  const double d = kE2 * (R0 * sinB0 - R * sinB);
  const double dl = L - L0;
  const double cosDl = std::cos(dl);
  *E = (R + H) * cosB * std::sin(dl);
  *N = (R + H) * (sinB * cosB0 - sinB0 * cosB * cosDl) + d * cosB0;
  *U = (R + H) * (sinB * sinB0 + cosB0 * cosB * cosDl) - (R0 + H0) + d * sinB0;
}

void CQaGeoCvt::Cvt_TPC2LBH_WGS84(double E, double N, double U, double /*Bs*/, double Hs, double L0,
                                  double B0, double H0, double* L, double* B, double* H) {
  const Origin& o = origin(B0);
  const double sinB0 = o.sinB0, cosB0 = o.cosB0, R0 = o.R0;
  // The point in the geocentric frame turned to the origin's meridian:
  // (pm, E, Z), pm = R0 Q and Z = R0 V - e² R0 sin B0 with the Q and V of the
  // classical passes tan B = V / K - e² (R0 sin B0 - R sin B) / (R0 K), which
  // are the geocentric iteration with p = R0 K: solved directly.
  const double pm = (R0 + H0) * cosB0 - sinB0 * N + cosB0 * U;
  const double Z = (R0 * (1 - kE2) + H0) * sinB0 + cosB0 * N + sinB0 * U;
  const GeodeticPoint point =
      geodeticFromGeocentric(kWgs84Shape, pm, E, Z, LongitudeRule::halfCircle);
  const double newL = point.longitude + L0;
  *L = newL;
  *B = point.latitude;
  // On the origin's meridian (to the double's resolution of the longitude) the
  // height E / (cos B sin ΔL) - R has no value and stays at the starting height.
  *H = newL - L0 == 0 ? Hs : point.height;
}
