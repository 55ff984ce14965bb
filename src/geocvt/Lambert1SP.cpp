#include "geocvt/Lambert1SP.h"

#include <cmath>

#include "geocvt/GeoConstants.h"
#include "geocvt/LambertFunctions.h"
#include "geocvt/PlaneRange.h"

namespace qageocvt {
namespace {

// Within this of a pole (as PROJ's lcc) the point is the pole: the cone's apex,
// or at infinity on the other side.
constexpr double kAtPole = 1e-10;
// The inverse rounds results that are close to a round value: a latitude or
// longitude within 2e-7 rad (0.04″, 1.3 m on the ground) of 0 is 0, so points on
// the equator or the Greenwich meridian come back without a rounding residue; a
// longitude beyond ±180° by less than 3.5e-6 rad (0.72″) is ±180° on its own side
// rather than wrapped round to the other.
constexpr double kSnapToZero = 2e-7;
constexpr double kSnapToAntimeridian = 3.5e-6;

}  // namespace

CLambert1SP::CLambert1SP() {
  SetPrjPar(kWgs84A, kWgs84F, kPi / 4, 0, 0, 0, 1);
}

int CLambert1SP::geodeticStatus(double lat, double lon) {
  int status = 0;
  if (lat < -kHalfPi || lat > kHalfPi) status |= kLatitudeRange;
  if (lon < -kPi || lon > kTwoPi) status |= kLongitudeRange;
  return status;
}

int CLambert1SP::SetPrjPar(double a, double f, double lat0, double lon0, double falseEasting,
                           double falseNorthing, double scale) {
  int status = 0;
  const double inverseFlattening = 1 / f;
  if (!(inverseFlattening >= 250 && inverseFlattening <= 350)) status |= kFlattening;
  if (a <= 0) status |= kSemiMajor;
  if (lat0 < -kMaxParallel || lat0 > kMaxParallel || std::fabs(lat0) < kMinOriginLatitude)
    status |= kOriginLatitude;
  if (lon0 < -kPi || lon0 > kTwoPi) status |= kCentralMeridian;
  if (scale < 1e-9) status |= kScaleFactor;
  if (status) return status;

  m_lon0 = lon0 > kPi ? lon0 - kTwoPi : lon0;
  m_falseEasting = falseEasting;
  m_falseNorthing = falseNorthing;
  m_e = std::sqrt(2 * f - f * f);
  m_halfE = m_e / 2;
  m_n = std::sin(lat0);  // Snyder 15-12 with φ₁ = φ₂
  m_t0 = lambert::t(lat0, m_e);
  m_lnT0 = std::log(m_t0);
  m_rho0 = a * scale * lambert::m(lat0, m_e) / m_n;  // Snyder 15-7, 15-10
  m_chiToPhi = conformal_latitude::coefficients(f);
  return 0;
}

int CLambert1SP::BL2Prj(double lat, double lon, double* easting, double* northing) const {
  if (const int status = geodeticStatus(lat, lon)) return status;

  double rho = 0;
  if (std::fabs(std::fabs(lat) - kHalfPi) > kAtPole) {
    // Snyder 15-7 and 15-9 as one exponential: ρ = ρ₀ exp(n (ln t(φ) - ln t₀)).
    const double s = std::sin(lat);
    const double es = m_e * s;
    const double lnT =
        lambert::logTanHalfColatitude(s, std::cos(lat)) + m_halfE * std::log((1 + es) / (1 - es));
    rho = m_rho0 * std::exp(m_n * (lnT - m_lnT0));
  } else if (lat * m_n <= 0) {
    return kLatitudeRange;  // the pole away from the apex is at infinity
  }
  double dl = lon - m_lon0;
  if (dl > kPi) dl -= kTwoPi;
  if (dl < -kPi) dl += kTwoPi;
  const double theta = m_n * dl;                                 // Snyder 14-4
  *easting = rho * std::sin(theta) + m_falseEasting;             // Snyder 14-1
  *northing = m_rho0 - rho * std::cos(theta) + m_falseNorthing;  // Snyder 14-2
  return 0;
}

int CLambert1SP::Prj2BL(double easting, double northing, double* lat, double* lon) const {
  const PlaneRange range{m_falseEasting, m_falseNorthing, kPlaneHalfWidth, kPlaneHalfWidth};
  if (const int status = range.status(easting, northing, kEastingRange, kNorthingRange))
    return status;

  double dx = easting - m_falseEasting;
  double dy = m_rho0 - (northing - m_falseNorthing);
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

  // t = tan(π/4 - χ/2) gives sin χ and cos χ without trigonometry, then
  // φ = χ + Σ c_k sin 2kχ (Karney 2011).
  const double t2 = t * t;
  const double inv = 1 / (1 + t2);
  const double sinChi = (1 - t2) * inv, cosChi = 2 * t * inv;
  double phi = kHalfPi - 2 * std::atan(t) +
               conformal_latitude::series(m_chiToPhi, 2 * sinChi * cosChi,
                                          (cosChi - sinChi) * (cosChi + sinChi));

  double outLon = theta / m_n + m_lon0;
  if (std::fabs(phi) < kSnapToZero) phi = 0;
  phi = std::fmin(std::fmax(phi, -kHalfPi), kHalfPi);
  if (outLon > kPi) outLon = outLon - kPi < kSnapToAntimeridian ? kPi : outLon - kTwoPi;
  if (outLon < -kPi)
    outLon = std::fabs(outLon + kPi) < kSnapToAntimeridian ? -kPi : outLon + kTwoPi;
  if (std::fabs(outLon) < kSnapToZero) outLon = 0;
  outLon = std::fmin(std::fmax(outLon, -kPi), kPi);
  *lat = phi;
  *lon = outLon;
  return 0;
}

}  // namespace qageocvt
