#include "geocvt/Lambert2SP.h"

#include <cmath>

#include "geocvt/GeoConstants.h"
#include "geocvt/PlaneRange.h"

namespace qageocvt {

CLambert2SP::CLambert2SP() {
  SetPrjPar(kWgs84A, kWgs84F, kPi / 4, 0, 40, 50, 0, 0);
}

int CLambert2SP::translateBaseStatus(int baseStatus) {
  int status = 0;
  if (baseStatus & CLambert1SP::kSemiMajor) status |= kSemiMajor;
  if (baseStatus & CLambert1SP::kFlattening) status |= kFlattening;
  if (baseStatus & CLambert1SP::kOriginLatitude) status |= kOriginLatitude;
  if (baseStatus & CLambert1SP::kCentralMeridian) status |= kCentralMeridian;
  if (baseStatus & CLambert1SP::kScaleFactor) status |= kScaleFactor;
  return status;
}

int CLambert2SP::SetPrjPar(double a, double f, double lat0, double lon0, double stdPar1Deg,
                           double stdPar2Deg, double falseEasting, double falseNorthing) {
  const double p1 = stdPar1Deg * kPi / 180;
  const double p2 = stdPar2Deg * kPi / 180;
  const double maxLat = CLambert1SP::kMaxParallel;
  int status = 0;
  if (a <= 0) status |= kSemiMajor;
  const double inverseFlattening = 1 / f;
  if (!(inverseFlattening >= 250 && inverseFlattening <= 350)) status |= kFlattening;
  if (lat0 < -maxLat || lat0 > maxLat) status |= kOriginLatitude;
  if (p1 < -maxLat || p1 > maxLat) status |= kFirstParallel;
  if (p2 < -maxLat || p2 > maxLat) status |= kSecondParallel;
  if (p1 == 0 && p2 == 0) status |= kBothParallelsZero;
  if (p1 == -p2) status |= kOppositeParallels;
  if (lon0 < -kPi || lon0 > kTwoPi) status |= kCentralMeridian;
  if (status) return status;

  m_a = a;
  m_f = f;
  m_lat0 = lat0;
  m_stdPar1 = p1;
  m_stdPar2 = p2;
  m_lon0 = lon0 > kPi ? lon0 - kTwoPi : lon0;
  m_falseEasting = falseEasting;
  m_falseNorthing = falseNorthing;
  m_e = std::sqrt(2 * f - f * f);
  m_halfE = m_e / 2;

  if (std::fabs(p1 - p2) > 1e-10) {
    const double m1 = mFunction(p1, m_e), t1 = tFunction(p1, m_e);
    const double m2 = mFunction(p2, m_e), t2 = tFunction(p2, m_e);
    const double tOrigin = tFunction(lat0, m_e);
    const double n = std::log(m1 / m2) / std::log(t1 / t2);  // Snyder 15-8
    m_equivLat0 = std::asin(n);
    const double m0 = mFunction(m_equivLat0, m_e);
    const double t0 = tFunction(m_equivLat0, m_e);
    m_equivScale = (m1 / m0) * std::pow(t0 / t1, n);
    const double K = a * m2 / (n * std::pow(t2, n));  // a F, Snyder 15-10
    m_equivFalseNorthing = K * std::pow(tOrigin, n) - K * std::pow(t0, n) + falseNorthing;
  } else {
    m_equivLat0 = p1;
    m_equivScale = 1;
    m_equivFalseNorthing = falseNorthing;
  }

  m_setupStatus = translateBaseStatus(CLambert1SP::SetPrjPar(
      m_a, m_f, m_equivLat0, m_lon0, m_falseEasting, m_equivFalseNorthing, m_equivScale));
  return m_setupStatus;
}

void CLambert2SP::GetPrjPar(double* a, double* f, double* lat0, double* lon0, double* stdPar1Deg,
                            double* stdPar2Deg, double* falseEasting, double* falseNorthing) const {
  *a = m_a;
  *f = m_f;
  *lat0 = m_lat0;
  *lon0 = m_lon0;
  *stdPar1Deg = m_stdPar1 / kPi * 180;
  *stdPar2Deg = m_stdPar2 / kPi * 180;
  *falseEasting = m_falseEasting;
  *falseNorthing = m_falseNorthing;
}

int CLambert2SP::BL2Prj(double lat, double lon, double* easting, double* northing) const {
  int status = 0;
  if (lat < -kHalfPi || lat > kHalfPi) status |= kLatitudeRange;
  if (lon < -kPi || lon > kTwoPi) status |= kLongitudeRange;
  if (status) return status;
  if (m_setupStatus) return m_setupStatus;
  return CLambert1SP::BL2Prj(lat, lon, easting, northing);
}

int CLambert2SP::Prj2BL(double easting, double northing, double* lat, double* lon) const {
  const PlaneRange range{m_falseEasting, m_equivFalseNorthing, m_eastingRange, m_northingRange};
  int status = range.status(easting, northing, kEastingRange, kNorthingRange);
  if (status) return status;
  if (m_setupStatus) return m_setupStatus;
  return CLambert1SP::Prj2BL(easting, northing, lat, lon);
}

}  // namespace qageocvt
