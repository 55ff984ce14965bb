/*
 * Turns a cone given by two standard parallels into the equivalent one-parallel cone and leaves
 * the projecting to that engine. SetPrjPar passes two gates: its own tests, which return before a
 * member changes, and the engine's set-up, whose translated status stays in m_setupStatus. Both
 * conversions read that status first and reach the engine only when it is 0. The constructor takes
 * the same path with default values.
 */
#include "geocvt/Lambert2SP.h"

#include <cmath>

#include "geocvt/GeoConstants.h"
#include "geocvt/LambertFunctions.h"
#include "geocvt/PlaneRange-inl.h"

namespace qageocvt {

// The input bits that a conversion passes on from the one-parallel engine.
static_assert(int{CLambert2SP::kLatitudeRange} == CLambert1SP::kLatitudeRange &&
              int{CLambert2SP::kLongitudeRange} == CLambert1SP::kLongitudeRange &&
              int{CLambert2SP::kEastingRange} == CLambert1SP::kEastingRange &&
              int{CLambert2SP::kNorthingRange} == CLambert1SP::kNorthingRange);

CLambert2SP::CLambert2SP() {
  SetPrjPar(kWgs84A, kWgs84F, kPi / 4, 0, 40, 50, 0, 0);
}

// The two enums number their set-up bits differently: 0x0010 is the origin latitude in the engine
// but kFirstParallel here, so the engine's set-up status cannot be returned raw.
int CLambert2SP::translateOneParallelStatus(int oneParallelStatus) {
  int status = 0;
  if (oneParallelStatus & CLambert1SP::kSemiMajor) status |= kSemiMajor;
  if (oneParallelStatus & CLambert1SP::kFlattening) status |= kFlattening;
  if (oneParallelStatus & CLambert1SP::kOriginLatitude) status |= kOriginLatitude;
  if (oneParallelStatus & CLambert1SP::kCentralMeridian) status |= kCentralMeridian;
  if (oneParallelStatus & CLambert1SP::kScaleFactor) status |= kScaleFactor;
  return status;
}

int CLambert2SP::SetPrjPar(double a, double f, double lat0, double lon0, double stdPar1Deg,
                           double stdPar2Deg, double falseEasting, double falseNorthing) {
  const double p1 = stdPar1Deg * kPi / 180;
  const double p2 = stdPar2Deg * kPi / 180;
  const double maxLat = CLambert1SP::kMaxParallel;
  int status = 0;
  if (a <= 0) status |= kSemiMajor;
  if (!servesInverseFlattening(1 / f)) status |= kFlattening;
  if (lat0 < -maxLat || lat0 > maxLat) status |= kOriginLatitude;
  if (p1 < -maxLat || p1 > maxLat) status |= kFirstParallel;
  if (p2 < -maxLat || p2 > maxLat) status |= kSecondParallel;
  if (p1 == 0 && p2 == 0) status |= kBothParallelsZero;
  // Parallels such as 30 and -30 have m₁ = m₂, so n would be 0 and K would divide by it. Two zeros
  // set this bit as well, since 0 == -0.
  if (p1 == -p2) status |= kOppositeParallels;
  if (lon0 < -kPi || lon0 > kTwoPi) status |= kCentralMeridian;
  if (status) return status;

  // A rejection above leaves the former set-up working; from here on it is overwritten, even if
  // the engine then refuses the new one.
  m_a = a;
  m_f = f;
  m_lat0 = lat0;
  m_stdPar1 = p1;
  m_stdPar2 = p2;
  m_lon0 = lon0 > kPi ? lon0 - kTwoPi : lon0;
  m_falseEasting = falseEasting;
  m_falseNorthing = falseNorthing;

  if (std::fabs(p1 - p2) > kEqualParallels) {
    const double e = lambert::eccentricity(f);
    const double m1 = lambert::m(p1, e), t1 = lambert::t(p1, e);
    const double m2 = lambert::m(p2, e), t2 = lambert::t(p2, e);
    const double tOrigin = lambert::t(lat0, e);
    // For 40° and 50° n is about 0.708, which puts φ₀' near 45.07°.
    const double n = std::log(m1 / m2) / std::log(t1 / t2);  // Snyder 15-8
    m_equivLat0 = std::asin(n);
    const double m0 = lambert::m(m_equivLat0, e);
    const double t0 = lambert::t(m_equivLat0, e);
    m_equivScale = (m1 / m0) * std::pow(t0 / t1, n);
    const double K = a * m2 / (n * std::pow(t2, n));  // a F, Snyder 15-10
    // K tⁿ is the radius of a parallel, so adding the radius at lat0 less the one at φ₀' makes the
    // northing equal falseNorthing at lat0 on the central meridian.
    m_equivFalseNorthing = K * std::pow(tOrigin, n) - K * std::pow(t0, n) + falseNorthing;
  } else {
    m_equivLat0 = p1;
    m_equivScale = 1;
    m_equivFalseNorthing = falseNorthing;
  }

  // Nearly opposite parallels pass the tests above but give φ₀' close to 0, which comes back as
  // kOriginLatitude although lat0 itself is in range.
  m_setupStatus = translateOneParallelStatus(m_oneParallel.SetPrjPar(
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
  if (m_setupStatus) return rejectedSetup(CLambert1SP::geodeticStatus(lat, lon));
  return m_oneParallel.BL2Prj(lat, lon, easting, northing);
}

int CLambert2SP::Prj2BL(double easting, double northing, double* lat, double* lon) const {
  if (m_setupStatus) {
    const double halfWidth = CLambert1SP::kPlaneHalfWidth;
    // The rectangle is centred on FN', the value handed to the engine, not on the caller's false
    // northing.
    const PlaneRange range{m_falseEasting, m_equivFalseNorthing, halfWidth, halfWidth};
    return rejectedSetup(
        scalar::plane_range::status(range, easting, northing, kEastingRange, kNorthingRange));
  }
  return m_oneParallel.Prj2BL(easting, northing, lat, lon);
}

}  // namespace qageocvt
