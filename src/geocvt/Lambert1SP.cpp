#include "geocvt/Lambert1SP.h"

#include <cmath>

#include "geocvt/GeoConstants.h"
#include "geocvt/PlaneRange.h"

namespace qageocvt {

double CLambert1SP::tFunction(double lat, double e) {  // Snyder 15-9
  const double es = e * std::sin(lat);
  return std::tan(kPi / 4 - lat / 2) / std::pow((1 - es) / (1 + es), e / 2);
}

double CLambert1SP::mFunction(double lat, double e) {  // Snyder 14-15
  const double es = e * std::sin(lat);
  return std::cos(lat) / std::sqrt(1 - es * es);
}

int CLambert1SP::SetPrjPar(double a, double f, double lat0, double lon0, double falseEasting,
                           double falseNorthing, double scale) {
  int status = 0;
  const double inverseFlattening = 1 / f;
  if (!(inverseFlattening >= 250 && inverseFlattening <= 350)) status |= kFlattening;
  if (a <= 0) status |= kSemiMajor;
  if (lat0 < -kMaxParallel || lat0 > kMaxParallel || std::fabs(lat0) < 4.89e-06)
    status |= kOriginLatitude;
  if (lon0 < -kPi || lon0 > kTwoPi) status |= kCentralMeridian;
  if (scale < 1e-9) status |= kScaleFactor;
  if (status) return status;

  m_a = a;
  m_f = f;
  m_lat0 = lat0;
  m_lon0 = lon0 > kPi ? lon0 - kTwoPi : lon0;
  m_falseEasting = falseEasting;
  m_falseNorthing = falseNorthing;
  m_scale = scale;
  m_e = std::sqrt(2 * f - f * f);
  m_halfE = m_e / 2;
  m_n = std::sin(lat0);  // Snyder 15-12 with φ₁ = φ₂
  m_t0 = tFunction(lat0, m_e);
  m_lnT0 = std::log(m_t0);
  m_rho0 = a * scale * mFunction(lat0, m_e) / m_n;  // Snyder 15-7, 15-10
  m_rhoOrigin = m_rho0;
  return 0;
}

int CLambert1SP::BL2Prj(double lat, double lon, double* easting, double* northing) const {
  int status = 0;
  if (lat < -kHalfPi || lat > kHalfPi) status |= kLatitudeRange;
  if (lon < -kPi || lon > kTwoPi) status |= kLongitudeRange;
  if (status) return status;

  double rho = 0;
  if (std::fabs(std::fabs(lat) - kHalfPi) > 1e-10) {
    // Snyder 15-7 and 15-9 as one exponential: tan(π/4 - φ/2) = cos φ / (1 + sin φ),
    // ρ = ρ₀ exp(n (ln t(φ) - ln t₀)).
    const double s = std::sin(lat);
    const double c = std::cos(lat);
    const double es = m_e * s;
    const double lnT = std::log(c / (1 + s)) + m_halfE * std::log((1 + es) / (1 - es));
    rho = m_rho0 * std::exp(m_n * (lnT - m_lnT0));
  } else if (lat * m_n <= 0) {
    return kLatitudeRange;  // the pole away from the apex is at infinity
  }
  double dl = lon - m_lon0;
  if (dl > kPi) dl -= kTwoPi;
  if (dl < -kPi) dl += kTwoPi;
  const double theta = m_n * dl;                                      // Snyder 14-4
  *easting = rho * std::sin(theta) + m_falseEasting;                  // Snyder 14-1
  *northing = m_rhoOrigin - rho * std::cos(theta) + m_falseNorthing;  // Snyder 14-2
  return 0;
}

int CLambert1SP::Prj2BL(double easting, double northing, double* lat, double* lon) const {
  const PlaneRange range{m_falseEasting, m_falseNorthing, m_eastingRange, m_northingRange};
  int status = range.status(easting, northing, kEastingRange, kNorthingRange);
  if (status) return status;

  double dx = easting - m_falseEasting;
  double dy = m_rhoOrigin - (northing - m_falseNorthing);
  double rho = std::sqrt(dx * dx + dy * dy);  // Snyder 14-10
  if (m_n < 0) {
    rho = -rho;
    dx = -dx;
    dy = -dy;
  }
  if (rho == 0) {
    *lat = m_n > 0 ? kHalfPi : -kHalfPi;
    *lon = m_lon0;
    return 0;
  }
  const double theta = std::atan2(dx, dy);                  // Snyder 14-11
  const double t = m_t0 * std::pow(rho / m_rho0, 1 / m_n);  // Snyder 15-11

  // Snyder 7-9: φ = π/2 - 2 atan(x), x = t ((1 - e sin φ) / (1 + e sin φ))^(e/2),
  // until φ moves by at most 4.85e-10 (at most 30 passes). Worked on x alone:
  // sin φ = (1 - x²) / (1 + x²), and φ - φ' = -2 atan((x - x') / (1 + x x')), so
  // the test is |x - x'| > tan(2.425e-10) (1 + x x'); φ = 0 stands for x = 1.
  double previous = 1;
  double x = t;
  int countdown = 30;
  while (std::fabs(x - previous) > kHalfStepTolerance * (1 + x * previous) && countdown != 0) {
    const double s = m_e * (1 - x * x) / (1 + x * x);
    previous = x;
    x = t * std::pow((1 - s) / (1 + s), m_halfE);
    --countdown;
  }
  if (countdown == 0) return kNorthingRange;
  double phi = kHalfPi - 2 * std::atan(x);

  double outLon = theta / m_n + m_lon0;
  if (std::fabs(phi) < 2e-7) phi = 0;
  phi = std::fmin(std::fmax(phi, -kHalfPi), kHalfPi);
  if (outLon > kPi) outLon = outLon - kPi < 3.5e-6 ? kPi : outLon - kTwoPi;
  if (outLon < -kPi) outLon = std::fabs(outLon + kPi) < 3.5e-6 ? -kPi : outLon + kTwoPi;
  if (std::fabs(outLon) < 2e-7) outLon = 0;
  outLon = std::fmin(std::fmax(outLon, -kPi), kPi);
  *lat = phi;
  *lon = outLon;
  return 0;
}

}  // namespace qageocvt
