/*
 * Projects latitude and longitude to a transverse Mercator plane and back, using terms worked out
 * once per parameter set. SetPrjPar checks its arguments, derives the ellipsoid terms, measures
 * the accepted plane ranges with its own forward projection, and only then applies origin, offsets
 * and scale. BL2Prj and Prj2BL just read those terms, so a change to the axes, scale or origin
 * must be followed by the matching set-up steps, ellipsoid terms before scaled ones.
 */
#include "geocvt/QaGeoTrans.h"

#include "geocvt/PlaneRange-inl.h"
#include "simd/ScalarKit.h"
#include "geocvt/TransverseMercatorSeries-inl.h"

#include <cmath>

namespace qageocvt {

void CQaGeoTrans::setEllipsoidTerms(double a, double b) {
  TransverseMercatorTerms& t = m_tm;
  t.e2 = (a * a - b * b) / (a * a);
  t.ep2 = (a * a - b * b) / (b * b);
  t.inverseMeridionalRadius = 1 / (a * (1 - t.e2));
  t.inverseOneMinusE2 = 1 / (1 - t.e2);

  // The series run in the third flattening n, about 0.00168 for WGS84, so powers beyond the fifth
  // are negligible. There arcA comes to about 6367449 m, the mean radius that turns latitude into
  // meridian arc.
  const double n = (a - b) / (a + b);
  const double n2 = n * n, n3 = n2 * n, n4 = n3 * n, n5 = n4 * n;
  t.arcA = a * (1 - n + 5.0 / 4.0 * (n2 - n3) + 81.0 / 64.0 * (n4 - n5));
  t.arcB = 3 * a / 2 * (n - n2 + 7.0 / 8.0 * (n3 - n4) + 55.0 / 64.0 * n5);
  t.arcC = 15 * a / 16 * (n2 - n3 + 3.0 / 4.0 * (n4 - n5));
  t.arcD = 35 * a / 48 * (n3 - n4 + 11.0 / 16.0 * n5);
  t.arcE = 315 * a / 512 * (n4 - n5);

  // Inverse of the rectifying latitude (Snyder 3-26, with n for e₁).
  t.footpoint2 = 3 * n / 2 - 27 * n3 / 32;
  t.footpoint4 = 21 * n2 / 16 - 55 * n4 / 32;
  t.footpoint6 = 151 * n3 / 96;
  t.footpoint8 = 1097 * n4 / 512;
}

CQaGeoTrans::CQaGeoTrans() {
  m_tm.a = kWgs84A;
  m_tm.scale = 1;
  m_tm.eastingRange = m_tm.northingRange = 40000000;
  setEllipsoidTerms(m_tm.a, m_b);
  setScaledTerms();
}

// Must run after setEllipsoidTerms and after scale and arcAtOrigin are set, because it divides by
// or into each of them.
void CQaGeoTrans::setScaledTerms() {
  TransverseMercatorTerms& t = m_tm;
  t.muPerNorthing = 1 / (t.scale * t.arcA);
  t.muAtOrigin = t.arcAtOrigin / t.arcA;
  t.inverseScaledA = 1 / (t.a * t.scale);
}

int CQaGeoTrans::SetPrjPar(double a, double b, double lat0, double lon0, double falseEasting,
                           double falseNorthing, double scale) {
  // Bits are collected so that one call reports every failed test: a = 0 with b = 1 returns
  // 0x0140, kSemiMajor and kMinorAboveMajor together.
  int status = 0;
  if (lat0 < -kHalfPi || lat0 > kHalfPi) status |= kOriginLatitude;
  if (lon0 < -kPi || lon0 > kTwoPi) status |= kCentralMeridian;
  if (a <= 0) status |= kSemiMajor;
  if (b <= 0) status |= kSemiMinor;
  if (b > a) status |= kMinorAboveMajor;
  if (scale < 0.3 || scale > 3) status |= kScaleFactor;
  if (status) return status;

  m_tm.a = a;
  m_b = b;
  // Offsets, origin and scale are neutral while the ranges are measured, otherwise they would be
  // counted in them. The forward series reads none of setScaledTerms' values, so those may still
  // be stale here.
  m_lat0 = m_tm.lon0 = m_tm.falseNorthing = m_tm.falseEasting = 0;
  m_tm.scale = 1;
  m_tm.arcAtOrigin = 0;
  setEllipsoidTerms(a, b);

  // The accepted ranges: the northing of the pole and the easting of the equator
  // 90° from the meridian, with no offsets.
  double easting = 0, northing = 0;
  // Both probes lie 90° from the meridian and return kBeyondNineDegrees, which is ignored because
  // the plane values are written anyway. For WGS84 the first northing is about 10001966 m.
  BL2Prj(kHalfPi, kHalfPi, &easting, &northing);
  m_tm.northingRange = northing;
  BL2Prj(0, kHalfPi, &easting, &northing);
  m_tm.eastingRange = easting;

  // Brings 270° to -90°, the form the forward range tests expect.
  if (lon0 > kPi) lon0 -= kTwoPi;
  m_lat0 = lat0;
  m_tm.lon0 = lon0;
  m_tm.falseNorthing = falseNorthing;
  m_tm.falseEasting = falseEasting;
  m_tm.scale = scale;
  m_tm.arcAtOrigin = scalar::transverse_mercator::meridianArc<ScalarKit>(m_tm, lat0, std::sin(lat0),
                                                                         std::cos(lat0));
  setScaledTerms();
  return 0;
}

void CQaGeoTrans::GetPrjPar(double* a, double* b, double* lat0, double* lon0, double* falseEasting,
                            double* falseNorthing, double* scale) const {
  *a = m_tm.a;
  *b = m_b;
  *lat0 = m_lat0;
  *lon0 = m_tm.lon0;
  *falseEasting = m_tm.falseEasting;
  *falseNorthing = m_tm.falseNorthing;
  *scale = m_tm.scale;
}

int CQaGeoTrans::BL2Prj(double lat, double lon, double* easting, double* northing) const {
  const auto input = scalar::transverse_mercator::forwardInput<ScalarKit>(m_tm, lat, lon);
  int status = 0;
  if (input.latitudeOut) status |= kLatitudeRange;
  if (input.longitudeOut) status |= kLongitudeRange;
  // Range errors return before the outputs are written, whereas the nine-degree bit below only
  // accompanies a result.
  if (status) return status;
  if (input.beyondSeries) status |= kBeyondNineDegrees;

  const auto plane = scalar::transverse_mercator::forwardSeries<ScalarKit>(m_tm, lat, input.dl);
  *easting = plane.easting;
  *northing = plane.northing;
  return status;
}

void CQaGeoTrans::foldOverPole(double* lat, double* lon) {
  double outLat = *lat, outLon = *lon;
  while (outLat > kHalfPi) {
    // Latitude 100° at longitude 170° becomes 80° at -10°: the longitude turns to 350° and then
    // drops a full turn.
    outLat = kPi - outLat;
    outLon += kPi;
    if (outLon > kPi) outLon -= kTwoPi;
  }
  while (outLat < -kHalfPi) {
    outLat = -(outLat + kPi);
    outLon += kPi;
    if (outLon > kPi) outLon -= kTwoPi;
  }
  *lat = outLat;
  *lon = scalar::transverse_mercator::withinTurn<ScalarKit>(outLon);
}

int CQaGeoTrans::Prj2BL(double easting, double northing, double* lat, double* lon) const {
  const PlaneRange range{m_tm.falseEasting, m_tm.falseNorthing, m_tm.eastingRange,
                         m_tm.northingRange};
  int status = scalar::plane_range::status(range, easting, northing, kEastingRange, kNorthingRange);
  if (status) return status;

  const auto point = scalar::transverse_mercator::inverseSeries<ScalarKit>(m_tm, easting, northing);
  double outLat = point.lat, outLon = point.lon;
  foldOverPole(&outLat, &outLon);
  *lat = outLat;
  *lon = outLon;
  // Judged on the series' own longitude difference, so the half turn added by the fold does not
  // count.
  if (point.beyondSeries) status |= kBeyondNineDegrees;
  return status;
}

}  // namespace qageocvt
