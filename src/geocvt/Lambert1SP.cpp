/*
 * Projects between latitude/longitude and plane coordinates on a Lambert cone fixed by one
 * standard parallel and a scale. SetPrjPar checks its input and reduces it to a set of terms,
 * which both conversions then read without changing. Failures are reported as status bits, with 0
 * for success.
 */
#include "geocvt/Lambert1SP.h"

#include <cmath>

#include "geocvt/GeoConstants.h"
#include "geocvt/LambertConic-inl.h"
#include "geocvt/LambertFunctions.h"
#include "geocvt/PlaneRange-inl.h"
#include "simd/ScalarKit.h"

namespace qageocvt {

CLambert1SP::CLambert1SP() {
  SetPrjPar(kWgs84A, kWgs84F, kPi / 4, 0, 0, 0, 1);
}

// The two bits are combined, so one call can report both coordinates.
int CLambert1SP::geodeticStatus(double lat, double lon) {
  const auto outside = scalar::lambert::geodeticOutside<ScalarKit>(lat, lon);
  return (outside.latitude ? kLatitudeRange : 0) | (outside.longitude ? kLongitudeRange : 0);
}

int CLambert1SP::SetPrjPar(double a, double f, double lat0, double lon0, double falseEasting,
                           double falseNorthing, double scale) {
  int status = 0;
  // The range test takes the inverse, so f = 1/298 is tested as 298; f = 0 becomes infinity and is
  // rejected.
  if (!servesInverseFlattening(1 / f)) status |= kFlattening;
  if (a <= 0) status |= kSemiMajor;
  // An origin near the equator is refused because n = sin(lat0) would approach 0, and rho0 divides
  // by it.
  if (lat0 < -kMaxParallel || lat0 > kMaxParallel || std::fabs(lat0) < kMinOriginLatitude)
    status |= kOriginLatitude;
  if (lon0 < -kPi || lon0 > kTwoPi) status |= kCentralMeridian;
  if (scale < 1e-9) status |= kScaleFactor;
  // Leaves before the terms are touched, so a refused call keeps the previous projection whole.
  if (status) return status;

  LambertTerms& t = m_terms;
  // Folds the upper half of the accepted range: 270° becomes -90°.
  t.lon0 = lon0 > kPi ? lon0 - kTwoPi : lon0;
  t.falseEasting = falseEasting;
  t.falseNorthing = falseNorthing;
  t.e = lambert::eccentricity(f);
  t.halfE = t.e / 2;
  t.n = std::sin(lat0);  // Snyder 15-12 with φ₁ = φ₂
  t.t0 = lambert::t(lat0, t.e);
  t.lnT0 = std::log(t.t0);
  // Needs n from above; the scale enters the terms only through this radius.
  t.rho0 = a * scale * lambert::m(lat0, t.e) / t.n;  // Snyder 15-7, 15-10
  t.chiToPhi = conformal_latitude::coefficients(f);
  return 0;
}

int CLambert1SP::BL2Prj(double lat, double lon, double* easting, double* northing) const {
  if (const int status = geodeticStatus(lat, lon)) return status;
  const auto plane = scalar::lambert::forward<ScalarKit>(m_terms, lat, lon);
  // Known only once the forward formula has run; the outputs are still unwritten on this return.
  if (plane.farPole) return kLatitudeRange;
  *easting = plane.easting;
  *northing = plane.northing;
  return 0;
}

int CLambert1SP::Prj2BL(double easting, double northing, double* lat, double* lon) const {
  const PlaneRange range{m_terms.falseEasting, m_terms.falseNorthing, kPlaneHalfWidth,
                         kPlaneHalfWidth};
  if (const int status =
          scalar::plane_range::status(range, easting, northing, kEastingRange, kNorthingRange))
    return status;
  // The inverse runs in two stages, and the second turns the first's result into latitude and
  // longitude.
  const auto point = scalar::lambert::finish<ScalarKit>(
      m_terms, scalar::lambert::inverse<ScalarKit>(m_terms, easting, northing));
  *lat = point.lat;
  *lon = point.lon;
  return 0;
}

}  // namespace qageocvt
