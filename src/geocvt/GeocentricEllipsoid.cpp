#include "geocvt/GeocentricEllipsoid.h"

#include <cmath>

#include "geocvt/GeoConstants.h"
#include "geocvt/GeodeticLatitude.h"

namespace qageocvt {

GeocentricEllipsoid::GeocentricEllipsoid() {
  SetEllipsoid(kWgs84A, kWgs84B);
}

void GeocentricEllipsoid::SetEllipsoid(double a, double b) {
  m_a = a;
  m_b = b;
  const double f = (a - b) / a;
  m_e2 = f * (2 - f);
}

void GeocentricEllipsoid::LBH2CXYZ(double L, double B, double H, double* X, double* Y,
                                   double* Z) const {
  const double sinB = std::sin(B);
  const double cosB = std::cos(B);
  const double N = m_a / std::sqrt(1 - m_e2 * sinB * sinB);
  *X = (N + H) * cosB * std::cos(L);
  *Y = (N + H) * cosB * std::sin(L);
  *Z = (N * (1 - m_e2) + H) * sinB;
}

void GeocentricEllipsoid::CXYZ2LBH(double X, double Y, double Z, double* L, double* B,
                                   double* H) const {
  const double p2 = X * X + Y * Y;
  const double p = std::sqrt(p2);
  if (p == 0) {
    *L = std::atan2(Y, X);
    const double sinB = Z < 0 ? -1.0 : 1.0;
    const double N = m_a / std::sqrt(1 - m_e2 * sinB * sinB);
    *B = sinB * kHalfPi;
    *H = std::fabs(Z + m_e2 * N * sinB) - N;
    return;
  }
  const geodetic_latitude::Shape shape{m_a, m_b, m_e2};
  // The square roots and divisions of the latitude take long but few
  // instructions: the longitude's are computed in their shadow.
  const geodetic_latitude::Normal normal = geodetic_latitude::normal(shape, p, p2, Z);
  const double height = geodetic_latitude::height(shape, p2, Z, normal);
  *L = std::atan2(Y, X);
  *H = height;
  *B = std::atan(normal.z / normal.q);
}

}  // namespace qageocvt
