#include "geocvt/GeocentricEllipsoid.h"

#include <cmath>

#include "geocvt/GeoConstants.h"
#include "geocvt/GeodeticFromGeocentric.h"

namespace qageocvt {

GeocentricEllipsoid::GeocentricEllipsoid() {
  SetEllipsoid(kWgs84A, kWgs84B);
}

void GeocentricEllipsoid::SetEllipsoid(double a, double b) {
  const double f = (a - b) / a;
  m_shape = {a, b, f * (2 - f)};
}

void GeocentricEllipsoid::LBH2CXYZ(double L, double B, double H, double* X, double* Y,
                                   double* Z) const {
  const double sinB = std::sin(B);
  const double cosB = std::cos(B);
  const double N = m_shape.a / std::sqrt(1 - m_shape.e2 * sinB * sinB);
  *X = (N + H) * cosB * std::cos(L);
  *Y = (N + H) * cosB * std::sin(L);
  *Z = (N * (1 - m_shape.e2) + H) * sinB;
}

void GeocentricEllipsoid::CXYZ2LBH(double X, double Y, double Z, double* L, double* B,
                                   double* H) const {
  if (X * X + Y * Y == 0) {
    *L = std::atan2(Y, X);
    const double sinB = Z < 0 ? -1.0 : 1.0;
    const double N = m_shape.a / std::sqrt(1 - m_shape.e2 * sinB * sinB);
    *B = sinB * kHalfPi;
    *H = std::fabs(Z + m_shape.e2 * N * sinB) - N;
    return;
  }
  const GeodeticPoint point =
      geodeticFromGeocentric(m_shape, X, Y, Z, LongitudeRule::fullCircle);
  *L = point.longitude;
  *B = point.latitude;
  *H = point.height;
}

}  // namespace qageocvt
