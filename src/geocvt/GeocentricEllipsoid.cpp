#include "geocvt/GeocentricEllipsoid.h"

#include <cmath>

#include "geocvt/GeoConstants.h"

namespace qageocvt {
namespace {

// sin(atan(t)) without overflow for huge |t|.
double sinOfAtan(double t) {
  return std::fabs(t) < 1e100 ? t / std::sqrt(1 + t * t) : std::copysign(1.0, t);
}

}  // namespace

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
  *L = std::atan2(Y, X);
  if (p == 0) {
    const double sinB = Z < 0 ? -1.0 : 1.0;
    const double N = m_a / std::sqrt(1 - m_e2);
    *B = sinB * kHalfPi;
    *H = std::fabs(Z + m_e2 * N * sinB) - N;
    return;
  }
  // Bowring's start: parametric latitude, then one closed-form step.
  const double tanU = Z * m_a / (p * m_b);
  const double sinU = sinOfAtan(tanU);
  const double cosU = 1 / std::sqrt(1 + tanU * tanU);
  const double ep2 = m_e2 / (1 - m_e2);
  double tanB = (Z + ep2 * m_b * sinU * sinU * sinU) / (p - m_e2 * m_a * cosU * cosU * cosU);
  // Each pass takes the latitude of the last; the height of a pass depends only on
  // the latitude it starts from, so once the latitude repeats the height does too
  // and it is computed once, at the end.
  double lift = 0;
  double N = 0;
  for (int pass = 0; pass < kMaxIterations; ++pass) {
    const double sinB = sinOfAtan(tanB);
    N = m_a / std::sqrt(1 - m_e2 * sinB * sinB);
    lift = m_e2 * N * sinB;
    const double nextTanB = Z / p + lift / p;
    // |ΔB| < 1e-16 expressed on tan B (dB = dT / (1 + T²)).
    const bool settled = std::fabs(nextTanB - tanB) < 1e-16 * (1 + tanB * tanB);
    tanB = nextTanB;
    if (settled) break;
  }
  *H = std::sqrt(p2 + (Z + lift) * (Z + lift)) - N;
  *B = std::atan(tanB);
}

}  // namespace qageocvt
