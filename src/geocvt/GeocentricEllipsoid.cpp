/*
 * Converts single points both ways by running the shared formula templates with the scalar kit,
 * and handles the polar axis apart from the general inverse.
 */
#include "geocvt/GeocentricEllipsoid.h"

#include <cmath>

#include "geocvt/GeoConstants.h"
#include "geocvt/GeodeticFromGeocentric.h"
#include "geocvt/GeodeticLatitude-inl.h"
#include "simd/ScalarKit.h"

namespace qageocvt {

GeocentricEllipsoid::GeocentricEllipsoid() {
  SetEllipsoid(kWgs84A, kWgs84B);
}

void GeocentricEllipsoid::SetEllipsoid(double a, double b) {
  const double f = (a - b) / a;
  // Replaces the whole shape so that its derived constants follow the new axes; for WGS84, f =
  // 0.0033528 gives e² = 0.0066944.
  m_shape = {a, b, f * (2 - f)};
}

void GeocentricEllipsoid::LBH2CXYZ(double L, double B, double H, double* X, double* Y,
                                   double* Z) const {
  const auto point = scalar::geodetic_latitude::geocentric<ScalarKit>(m_shape, L, B, H);
  *X = point.x;
  *Y = point.y;
  *Z = point.z;
}

void GeocentricEllipsoid::CXYZ2LBH(double X, double Y, double Z, double* L, double* B,
                                   double* H) const {
  // The general inverse needs a point off the axis. Offsets so small that their squares underflow,
  // such as 1e-170, also come here; non-numbers do not.
  if (X * X + Y * Y == 0) {
    *L = std::atan2(Y, X);
    const auto axis = scalar::geodetic_latitude::onPolarAxis<ScalarKit>(m_shape, Z);
    *B = axis.latitude;
    *H = axis.height;
    return;
  }
  const GeodeticPoint point = geodeticFromGeocentric(m_shape, X, Y, Z, LongitudeRule::fullCircle);
  *L = point.longitude;
  *B = point.latitude;
  *H = point.height;
}

}  // namespace qageocvt
