#include "geocvt/QaGeoTrans.h"

#include "geocvt/PlaneRange.h"

#include <cmath>

namespace qageocvt {
namespace {

struct SinCos2k {  // sin 2kφ for k = 1..4 by the double-angle recurrence
  double s2, s4, s6, s8;
};

SinCos2k evenSines(double s, double c) {
  const double s2 = 2 * s * c;
  const double c2 = (c - s) * (c + s);
  const double s4 = 2 * s2 * c2;
  const double c4 = (c2 - s2) * (c2 + s2);
  return {s2, s4, s4 * c2 + c4 * s2, 2 * s4 * c4};
}

// sin δ and cos δ of the footpoint start's correction |δ| < kSmallCorrection
// (|δ| < 1.5 n, 2.6e-3 for the earth's ellipsoids) by their Taylor series: the
// first terms left out, δ⁷/5040 and δ⁶/720, are below 1e-18. A flatter
// ellipsoid's start takes sin and cos of its own.
constexpr double kSmallCorrection = 3e-3;

struct SinCosSmall {
  double s, c;
};

SinCosSmall sinCosSmall(double x) {
  const double x2 = x * x;
  return {x - x * x2 * ((1.0 / 6) - x2 * (1.0 / 120)), 1 - x2 * (0.5 - x2 * (1.0 / 24))};
}

// An easting offset below 0.1 mm (the written precision) inverts to λ₀ exactly.
// The forward series has no singularity on the central meridian, so a longitude
// however close to it keeps its own easting (a snap of Δλ below 2e-10 rad to 0
// would move such points by up to 1.3 mm).
constexpr double kOnCentralMeridianEasting = 1e-4;
// Once a Newton step on the footpoint is below this, the next would be below the
// double's resolution.
constexpr double kFootpointSettled = 1e-8;

}  // namespace

// Meridian arc from the equator (Helmert's series in n, as in Snyder 1987, eq. 3-21
// rearranged): M = A'φ - B' sin 2φ + C' sin 4φ - D' sin 6φ + E' sin 8φ.
inline double CQaGeoTrans::meridianArc(double lat, double s, double c) const {
  const SinCos2k k = evenSines(s, c);
  return m_arcA * lat - m_arcB * k.s2 + m_arcC * k.s4 - m_arcD * k.s6 + m_arcE * k.s8;
}

void CQaGeoTrans::setEllipsoidTerms(double a, double b) {
  m_e2 = (a * a - b * b) / (a * a);
  m_ep2 = (a * a - b * b) / (b * b);
  m_inverseMeridionalRadius = 1 / (a * (1 - m_e2));
  m_inverseOneMinusE2 = 1 / (1 - m_e2);

  const double n = (a - b) / (a + b);
  const double n2 = n * n, n3 = n2 * n, n4 = n3 * n, n5 = n4 * n;
  m_arcA = a * (1 - n + 5.0 / 4.0 * (n2 - n3) + 81.0 / 64.0 * (n4 - n5));
  m_arcB = 3 * a / 2 * (n - n2 + 7.0 / 8.0 * (n3 - n4) + 55.0 / 64.0 * n5);
  m_arcC = 15 * a / 16 * (n2 - n3 + 3.0 / 4.0 * (n4 - n5));
  m_arcD = 35 * a / 48 * (n3 - n4 + 11.0 / 16.0 * n5);
  m_arcE = 315 * a / 512 * (n4 - n5);

  // Inverse of the rectifying latitude (Snyder 3-26, with n for e₁).
  m_footpoint2 = 3 * n / 2 - 27 * n3 / 32;
  m_footpoint4 = 21 * n2 / 16 - 55 * n4 / 32;
  m_footpoint6 = 151 * n3 / 96;
  m_footpoint8 = 1097 * n4 / 512;
}

CQaGeoTrans::CQaGeoTrans() {
  setEllipsoidTerms(m_a, m_b);
  setScaledTerms();
}

void CQaGeoTrans::setScaledTerms() {
  m_muPerNorthing = 1 / (m_scale * m_arcA);
  m_muAtOrigin = m_arcAtOrigin / m_arcA;
  m_inverseScaledA = 1 / (m_a * m_scale);
}

int CQaGeoTrans::SetPrjPar(double a, double b, double lat0, double lon0, double falseEasting,
                           double falseNorthing, double scale) {
  int status = 0;
  if (lat0 < -kHalfPi || lat0 > kHalfPi) status |= kOriginLatitude;
  if (lon0 < -kPi || lon0 > kTwoPi) status |= kCentralMeridian;
  if (a <= 0) status |= kSemiMajor;
  if (b <= 0) status |= kSemiMinor;
  if (b > a) status |= kMinorAboveMajor;
  if (scale < 0.3 || scale > 3) status |= kScaleFactor;
  if (status) return status;

  m_a = a;
  m_b = b;
  m_lat0 = m_lon0 = m_falseNorthing = m_falseEasting = 0;
  m_scale = 1;
  m_arcAtOrigin = 0;
  setEllipsoidTerms(a, b);

  // The accepted ranges: the northing of the pole and the easting of the equator
  // 90° from the meridian, with no offsets.
  double easting = 0, northing = 0;
  BL2Prj(kHalfPi, kHalfPi, &easting, &northing);
  m_northingRange = northing;
  BL2Prj(0, kHalfPi, &easting, &northing);
  m_eastingRange = easting;

  if (lon0 > kPi) lon0 -= kTwoPi;
  m_lat0 = lat0;
  m_lon0 = lon0;
  m_falseNorthing = falseNorthing;
  m_falseEasting = falseEasting;
  m_scale = scale;
  m_arcAtOrigin = meridianArc(lat0, std::sin(lat0), std::cos(lat0));
  setScaledTerms();
  return 0;
}

void CQaGeoTrans::GetPrjPar(double* a, double* b, double* lat0, double* lon0, double* falseEasting,
                            double* falseNorthing, double* scale) const {
  *a = m_a;
  *b = m_b;
  *lat0 = m_lat0;
  *lon0 = m_lon0;
  *falseEasting = m_falseEasting;
  *falseNorthing = m_falseNorthing;
  *scale = m_scale;
}

TransverseMercatorTerms CQaGeoTrans::terms() const {
  return {m_a,
          m_e2,
          m_ep2,
          m_lon0,
          m_falseEasting,
          m_falseNorthing,
          m_scale,
          m_arcA,
          m_arcB,
          m_arcC,
          m_arcD,
          m_arcE,
          m_arcAtOrigin,
          m_footpoint2,
          m_footpoint4,
          m_footpoint6,
          m_footpoint8,
          m_inverseMeridionalRadius,
          m_muPerNorthing,
          m_muAtOrigin,
          m_inverseScaledA,
          m_inverseOneMinusE2,
          m_eastingRange,
          m_northingRange};
}

int CQaGeoTrans::BL2Prj(double lat, double lon, double* easting, double* northing) const {
  int status = 0;
  if (lat < -kHalfPi || lat > kHalfPi) status |= kLatitudeRange;
  if (lon > kPi) lon -= kTwoPi;
  if (lon < m_lon0 - kHalfPi || lon > m_lon0 + kHalfPi) {
    // Compare once more with both longitudes in [0, 2π).
    const double movedLon = lon < 0 ? lon + kTwoPi : lon;
    const double movedLon0 = m_lon0 < 0 ? m_lon0 + kTwoPi : m_lon0;
    if (movedLon < movedLon0 - kHalfPi || movedLon > movedLon0 + kHalfPi) status |= kLongitudeRange;
  }
  if (status) return status;

  double dl = lon - m_lon0;
  if (std::fabs(dl) > kSeriesLimit) status |= kBeyondNineDegrees;
  if (dl > kPi) dl -= kTwoPi;
  if (dl < -kPi) dl += kTwoPi;

  const double s = std::sin(lat);
  const double c = std::cos(lat);
  const double t = s / c;
  const double t2 = t * t, t4 = t2 * t2, t6 = t4 * t2;
  const double eta = m_ep2 * c * c;
  const double eta2 = eta * eta, eta3 = eta2 * eta, eta4 = eta3 * eta;
  const double N = m_a / std::sqrt(1 - m_e2 * s * s);
  const double c2 = c * c;
  const double Nck = N * c * m_scale;  // N·c·k₀
  const double dl2 = dl * dl;
  const double arc = meridianArc(lat, s, c);

  // Thomas 1952, the TM northing series to Δλ⁸.
  const double n2 = Nck * s * 0.5;
  const double n4 = Nck * s * c2 * (5 - t2 + 9 * eta + 4 * eta2) * (1.0 / 24);
  const double n6 = Nck * s * c2 * c2 *
                    (61 - 58 * t2 + t4 + 270 * eta - 330 * t2 * eta + 445 * eta2 + 324 * eta3 -
                     680 * t2 * eta2 + 88 * eta4 - 600 * t2 * eta3 - 192 * t2 * eta4) *
                    (1.0 / 720);
  const double n8 = Nck * s * c2 * c2 * c2 * (1385 - 3111 * t2 + 543 * t4 - t6) * (1.0 / 40320);
  *northing = m_falseNorthing + m_scale * (arc - m_arcAtOrigin) +
              dl2 * (n2 + dl2 * (n4 + dl2 * (n6 + dl2 * n8)));

  // Thomas 1952, the TM easting series to Δλ⁷.
  const double e3 = Nck * c2 * (1 - t2 + eta) * (1.0 / 6);
  const double e5 = Nck * c2 * c2 *
                    (5 - 18 * t2 + t4 + 14 * eta - 58 * t2 * eta + 13 * eta2 + 4 * eta3 -
                     64 * t2 * eta2 - 24 * t2 * eta3) *
                    (1.0 / 120);
  const double e7 = Nck * c2 * c2 * c2 * (61 - 479 * t2 + 179 * t4 - t6) * (1.0 / 5040);
  *easting = m_falseEasting + dl * (Nck + dl2 * (e3 + dl2 * (e5 + dl2 * e7)));
  return status;
}

void CQaGeoTrans::foldOverPole(double* lat, double* lon) {
  double outLat = *lat, outLon = *lon;
  while (outLat > kHalfPi) {
    outLat = kPi - outLat;
    outLon += kPi;
    if (outLon > kPi) outLon -= kTwoPi;
  }
  while (outLat < -kHalfPi) {
    outLat = -(outLat + kPi);
    outLon += kPi;
    if (outLon > kPi) outLon -= kTwoPi;
  }
  if (outLon > kTwoPi) outLon -= kTwoPi;
  if (outLon < -kPi) outLon += kTwoPi;
  *lat = outLat;
  *lon = outLon;
}

int CQaGeoTrans::Prj2BL(double easting, double northing, double* lat, double* lon) const {
  const PlaneRange range{m_falseEasting, m_falseNorthing, m_eastingRange, m_northingRange};
  int status = range.status(easting, northing, kEastingRange, kNorthingRange);
  if (status) return status;

  // Footpoint latitude. The classical method runs five Newton steps
  // φ += (m - M(φ)) / R(φ) from m / R(0). We start instead from the inverse
  // rectifying-latitude series (Snyder 3-26), already within 1e-12 rad, so one
  // step reaches the same fixed point to the last bit or two; once a step is
  // below 1e-8 rad the next would be below the double's resolution. The sine and
  // cosine of the start come from those of μ and of the small correction δ.
  const double target = m_arcAtOrigin + (northing - m_falseNorthing) / m_scale;
  // μ = target / A', by a product so that it does not wait for the division.
  const double mu = (northing - m_falseNorthing) * m_muPerNorthing + m_muAtOrigin;
  const double sinMu = std::sin(mu), cosMu = std::cos(mu);
  const SinCos2k startSines = evenSines(sinMu, cosMu);
  const double delta0 = m_footpoint2 * startSines.s2 + m_footpoint4 * startSines.s4 +
                        m_footpoint6 * startSines.s6 + m_footpoint8 * startSines.s8;
  double phi = mu + delta0;
  double s, c;
  if (std::fabs(delta0) < kSmallCorrection) {
    const SinCosSmall small = sinCosSmall(delta0);
    s = sinMu * small.c + cosMu * small.s;
    c = cosMu * small.c - sinMu * small.s;
  } else {
    s = std::sin(phi);
    c = std::cos(phi);
  }
  double w = 0;  // W = sqrt(1 - e² sin²φ)
  bool settled = false;
  for (int step = 0; step < 5 && !settled; ++step) {
    const double arc = meridianArc(phi, s, c);
    w = std::sqrt(1 - m_e2 * s * s);
    const double slope = m_e2 * s * c / w;  // -dW/dφ
    const double delta = (target - arc) * (w * w * w) * m_inverseMeridionalRadius;
    phi += delta;
    settled = std::fabs(delta) < kFootpointSettled;
    if (settled) {
      // First-order updates of sin, cos and W are exact to rounding.
      const double s0 = s;
      s += c * delta;
      c -= s0 * delta;
      w -= slope * delta;
    } else {
      s = std::sin(phi);
      c = std::cos(phi);
    }
  }
  if (!settled) w = std::sqrt(1 - m_e2 * s * s);

  // With W² = 1 - e² sin²φ: N = a / W and N / R = W² / (1 - e²); divisions by
  // constants are multiplications by their reciprocals.
  const double w2 = w * w;
  const double invC = 1 / c;
  const double t = s * invC;
  const double t2 = t * t, t4 = t2 * t2, t6 = t4 * t2;
  const double eta = m_ep2 * c * c;
  const double eta2 = eta * eta, eta3 = eta2 * eta, eta4 = eta3 * eta;

  double d = easting - m_falseEasting;
  if (std::fabs(d) < kOnCentralMeridianEasting) d = 0;
  const double q = d * w * m_inverseScaledA;  // d / (N k₀)
  const double q2 = q * q;

  // Thomas 1952, the inverse TM series: latitude to d⁸, longitude to d⁷.
  const double tNoverR = t * w2 * m_inverseOneMinusE2;
  const double l2 = tNoverR * (1.0 / 2);
  const double l4 = tNoverR * (5 + 3 * t2 + eta - 4 * eta2 - 9 * t2 * eta) * (1.0 / 24);
  const double l6 =
      tNoverR *
      (61 + 90 * t2 + 46 * eta + 45 * t4 - 252 * t2 * eta - 3 * eta2 + 100 * eta3 - 66 * t2 * eta2 -
       90 * t4 * eta + 88 * eta4 + 225 * t4 * eta2 + 84 * t2 * eta3 - 192 * t2 * eta4) *
      (1.0 / 720);
  const double l8 = tNoverR * (1385 + 3633 * t2 + 4095 * t4 + 1575 * t6) * (1.0 / 40320);
  double outLat = phi - q2 * (l2 - q2 * (l4 - q2 * (l6 - q2 * l8)));

  const double m3 = (1 + 2 * t2 + eta) * (1.0 / 6);
  const double m5 = (5 + 6 * eta + 28 * t2 - 3 * eta2 + 8 * t2 * eta + 24 * t4 - 4 * eta3 +
                     4 * t2 * eta2 + 24 * t2 * eta3) *
                    (1.0 / 120);
  const double m7 = (61 + 662 * t2 + 1320 * t4 + 720 * t6) * (1.0 / 5040);
  const double dl = q * (1 - q2 * (m3 - q2 * (m5 - q2 * m7))) * invC;
  double outLon = m_lon0 + dl;

  foldOverPole(&outLat, &outLon);
  *lat = outLat;
  *lon = outLon;
  if (std::fabs(dl) > kSeriesLimit) status |= kBeyondNineDegrees;
  return status;
}

}  // namespace qageocvt
