// The transverse Mercator series of CQaGeoTrans, written once over a number kit
// (simd/ScalarKit.h): the engine runs them on doubles, the batch kernels on Highway
// vectors. The terms and thresholds, and the sources, are in
// TransverseMercatorSeries.h. A decision is a mask: on doubles a plain bool, in
// the kernels one bit a lane, so that both paths take every branch the same way.
#if defined(QAGEOCVT_TRANSVERSE_MERCATOR_SERIES_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef QAGEOCVT_TRANSVERSE_MERCATOR_SERIES_INL_H_
#undef QAGEOCVT_TRANSVERSE_MERCATOR_SERIES_INL_H_
#else
#define QAGEOCVT_TRANSVERSE_MERCATOR_SERIES_INL_H_
#endif

#include "geocvt/TransverseMercatorSeries.h"
#include "simd/FormulaNamespace.h"

QAGEOCVT_FORMULAS_BEGIN
namespace transverse_mercator {
using namespace ::qageocvt::transverse_mercator;

template <class K>
struct EvenSines {  // sin 2kφ for k = 1..4 by the double-angle recurrence
  typename K::Real s2, s4, s6, s8;
};

template <class K>
QAGEOCVT_FORMULA EvenSines<K> evenSines(typename K::Real s, typename K::Real c) {
  using R = typename K::Real;
  const R two = K::k(2);
  const R s2 = two * s * c;
  const R c2 = (c - s) * (c + s);
  const R s4 = two * s2 * c2;
  const R c4 = (c2 - s2) * (c2 + s2);
  return {s2, s4, s4 * c2 + c4 * s2, two * s4 * c4};
}

// Meridian arc from the equator (Helmert's series in n, as in Snyder 1987, eq. 3-21
// rearranged): M = A'φ - B' sin 2φ + C' sin 4φ - D' sin 6φ + E' sin 8φ, from φ,
// sin φ and cos φ.
template <class K>
QAGEOCVT_FORMULA typename K::Real meridianArc(const TransverseMercatorTerms& t,
                                              typename K::Real lat, typename K::Real s,
                                              typename K::Real c) {
  const EvenSines<K> e = evenSines<K>(s, c);
  return K::k(t.arcA) * lat - K::k(t.arcB) * e.s2 + K::k(t.arcC) * e.s4 - K::k(t.arcD) * e.s6 +
         K::k(t.arcE) * e.s8;
}

// The forward projection's range tests, and the longitude difference it runs on.
template <class K>
struct ForwardInput {
  typename K::Real dl;  // λ - λ₀ in [-π, π]
  typename K::Mask latitudeOut, longitudeOut, beyondSeries;
};

template <class K>
QAGEOCVT_FORMULA ForwardInput<K> forwardInput(const TransverseMercatorTerms& t,
                                              typename K::Real lat, typename K::Real lon) {
  using R = typename K::Real;
  using M = typename K::Mask;
  const M latitudeOut = K::either(lat<K::k(-kHalfPi), lat> K::k(kHalfPi));
  lon = K::select(lon > K::k(kPi), lon - K::k(kTwoPi), lon);
  const M outside = K::either(lon<K::k(t.lon0 - kHalfPi), lon> K::k(t.lon0 + kHalfPi));
  // Compare once more with both longitudes in [0, 2π).
  const R movedLon = K::select(lon < K::k(0), lon + K::k(kTwoPi), lon);
  const double movedLon0 = t.lon0 < 0 ? t.lon0 + kTwoPi : t.lon0;
  const M movedOutside =
      K::either(movedLon<K::k(movedLon0 - kHalfPi), movedLon> K::k(movedLon0 + kHalfPi));

  R dl = lon - K::k(t.lon0);
  const M beyondSeries = K::abs(dl) > K::k(kSeriesLimit);
  dl = K::select(dl > K::k(kPi), dl - K::k(kTwoPi), dl);
  dl = K::select(dl < K::k(-kPi), dl + K::k(kTwoPi), dl);
  return {dl, latitudeOut, K::both(outside, movedOutside), beyondSeries};
}

template <class K>
struct Plane {
  typename K::Real easting, northing;
};

template <class K>
QAGEOCVT_FORMULA Plane<K> forwardSeries(const TransverseMercatorTerms& t, typename K::Real lat,
                                        typename K::Real dl) {
  using R = typename K::Real;
  const auto k = [](double value) { return K::k(value); };
  R s, c;
  K::sinCos(lat, s, c);
  const R tn = s / c;
  const R t2 = tn * tn, t4 = t2 * t2, t6 = t4 * t2;
  const R eta = k(t.ep2) * c * c;
  const R eta2 = eta * eta, eta3 = eta2 * eta, eta4 = eta3 * eta;
  const R N = k(t.a) / K::sqrt(k(1) - k(t.e2) * s * s);
  const R c2 = c * c;
  const R Nck = N * c * k(t.scale);  // N·c·k₀
  const R dl2 = dl * dl;
  const R arc = meridianArc<K>(t, lat, s, c);

  // Thomas 1952, the TM northing series to Δλ⁸.
  const R n2 = Nck * s * k(0.5);
  const R n4 = Nck * s * c2 * (k(5) - t2 + k(9) * eta + k(4) * eta2) * k(1.0 / 24);
  const R n6 =
      Nck * s * c2 * c2 *
      (k(61) - k(58) * t2 + t4 + k(270) * eta - k(330) * t2 * eta + k(445) * eta2 + k(324) * eta3 -
       k(680) * t2 * eta2 + k(88) * eta4 - k(600) * t2 * eta3 - k(192) * t2 * eta4) *
      k(1.0 / 720);
  const R n8 =
      Nck * s * c2 * c2 * c2 * (k(1385) - k(3111) * t2 + k(543) * t4 - t6) * k(1.0 / 40320);
  const R northing = k(t.falseNorthing) + k(t.scale) * (arc - k(t.arcAtOrigin)) +
                     dl2 * (n2 + dl2 * (n4 + dl2 * (n6 + dl2 * n8)));

  // Thomas 1952, the TM easting series to Δλ⁷.
  const R e3 = Nck * c2 * (k(1) - t2 + eta) * k(1.0 / 6);
  const R e5 = Nck * c2 * c2 *
               (k(5) - k(18) * t2 + t4 + k(14) * eta - k(58) * t2 * eta + k(13) * eta2 +
                k(4) * eta3 - k(64) * t2 * eta2 - k(24) * t2 * eta3) *
               k(1.0 / 120);
  const R e7 = Nck * c2 * c2 * c2 * (k(61) - k(479) * t2 + k(179) * t4 - t6) * k(1.0 / 5040);
  const R easting = k(t.falseEasting) + dl * (Nck + dl2 * (e3 + dl2 * (e5 + dl2 * e7)));
  return {easting, northing};
}

// The inverse's result before a latitude carried past a pole is folded back
// (the engine folds it; the kernels leave such points to the engine).
template <class K>
struct Geographic {
  typename K::Real lat, lon, dl;  // lon = λ₀ + dl
  typename K::Mask beyondSeries;
};

// A longitude brought into -π .. 2π, the last step of the fold over a pole.
template <class K>
QAGEOCVT_FORMULA typename K::Real withinTurn(typename K::Real lon) {
  lon = K::select(lon > K::k(kTwoPi), lon - K::k(kTwoPi), lon);
  return K::select(lon < K::k(-kPi), lon + K::k(kTwoPi), lon);
}

template <class K>
QAGEOCVT_FORMULA Geographic<K> inverseSeries(const TransverseMercatorTerms& t,
                                             typename K::Real easting, typename K::Real northing) {
  using R = typename K::Real;
  using M = typename K::Mask;
  const auto k = [](double value) { return K::k(value); };

  // Footpoint latitude. The classical method runs five Newton steps
  // φ += (m - M(φ)) / R(φ) from m / R(0). We start instead from the inverse
  // rectifying-latitude series (Snyder 3-26), already within 1e-12 rad, so one
  // step reaches the same fixed point to the last bit or two. The sine and
  // cosine of the start come from those of μ and of the small correction δ.
  const R target = k(t.arcAtOrigin) + (northing - k(t.falseNorthing)) / k(t.scale);
  // μ = target / A', by a product so that it does not wait for the division.
  const R mu = (northing - k(t.falseNorthing)) * k(t.muPerNorthing) + k(t.muAtOrigin);
  R sinMu, cosMu;
  K::sinCos(mu, sinMu, cosMu);
  const EvenSines<K> start = evenSines<K>(sinMu, cosMu);
  const R delta0 = k(t.footpoint2) * start.s2 + k(t.footpoint4) * start.s4 +
                   k(t.footpoint6) * start.s6 + k(t.footpoint8) * start.s8;
  R phi = mu + delta0;
  const R x2 = delta0 * delta0;
  const R sinDelta = delta0 - delta0 * x2 * (k(1.0 / 6) - x2 * k(1.0 / 120));
  const R cosDelta = k(1) - x2 * (k(0.5) - x2 * k(1.0 / 24));
  R s = sinMu * cosDelta + cosMu * sinDelta;
  R c = cosMu * cosDelta - sinMu * sinDelta;
  const M largeCorrection = K::negated(K::abs(delta0) < k(kSmallCorrection));
  if (K::anyOf(largeCorrection)) {
    R sinPhi, cosPhi;
    K::sinCos(phi, sinPhi, cosPhi);
    s = K::select(largeCorrection, sinPhi, s);
    c = K::select(largeCorrection, cosPhi, c);
  }
  // Newton steps until each lane's step is below kFootpointSettled; then the
  // first-order updates of sin, cos and W = sqrt(1 - e² sin²φ) are exact to
  // rounding.
  M active = K::all();
  M done = K::none();
  R w = k(0);
  for (int step = 0; step < kMaxFootpointSteps && K::anyOf(active); ++step) {
    const R arc = meridianArc<K>(t, phi, s, c);
    const R stepW = K::sqrt(k(1) - k(t.e2) * s * s);
    const R slope = k(t.e2) * s * c / stepW;  // -dW/dφ
    const R delta = (target - arc) * (stepW * stepW * stepW) * k(t.inverseMeridionalRadius);
    phi = K::select(active, phi + delta, phi);
    const M settled = K::both(active, K::abs(delta) < k(kFootpointSettled));
    const M moving = K::andNot(settled, active);
    // Usually the first step settles every lane: no new sine is needed then.
    R nextS = s, nextC = c;
    if (K::anyOf(moving)) K::sinCos(phi, nextS, nextC);
    const R updatedS = s + c * delta;
    const R updatedC = c - s * delta;
    w = K::select(settled, stepW - slope * delta, w);
    s = K::select(settled, updatedS, K::select(moving, nextS, s));
    c = K::select(settled, updatedC, K::select(moving, nextC, c));
    done = K::either(done, settled);
    active = moving;
  }
  // Only a lane that did not settle (non-finite input) needs W afresh.
  if (!K::allOf(done)) w = K::select(done, w, K::sqrt(k(1) - k(t.e2) * s * s));

  // With W² = 1 - e² sin²φ: N = a / W and N / R = W² / (1 - e²); divisions by
  // constants are multiplications by their reciprocals.
  const R w2 = w * w;
  const R invC = k(1) / c;
  const R tn = s * invC;
  const R t2 = tn * tn, t4 = t2 * t2, t6 = t4 * t2;
  const R eta = k(t.ep2) * c * c;
  const R eta2 = eta * eta, eta3 = eta2 * eta, eta4 = eta3 * eta;

  R d = easting - k(t.falseEasting);
  d = K::select(K::abs(d) < k(kOnCentralMeridianEasting), k(0), d);
  const R q = d * w * k(t.inverseScaledA);  // d / (N k₀)
  const R q2 = q * q;

  // Thomas 1952, the inverse TM series: latitude to d⁸, longitude to d⁷.
  const R tNoverR = tn * w2 * k(t.inverseOneMinusE2);
  const R l2 = tNoverR * k(1.0 / 2);
  const R l4 = tNoverR * (k(5) + k(3) * t2 + eta - k(4) * eta2 - k(9) * t2 * eta) * k(1.0 / 24);
  const R l6 = tNoverR *
               (k(61) + k(90) * t2 + k(46) * eta + k(45) * t4 - k(252) * t2 * eta - k(3) * eta2 +
                k(100) * eta3 - k(66) * t2 * eta2 - k(90) * t4 * eta + k(88) * eta4 +
                k(225) * t4 * eta2 + k(84) * t2 * eta3 - k(192) * t2 * eta4) *
               k(1.0 / 720);
  const R l8 = tNoverR * (k(1385) + k(3633) * t2 + k(4095) * t4 + k(1575) * t6) * k(1.0 / 40320);
  const R lat = phi - q2 * (l2 - q2 * (l4 - q2 * (l6 - q2 * l8)));

  const R m3 = (k(1) + k(2) * t2 + eta) * k(1.0 / 6);
  const R m5 = (k(5) + k(6) * eta + k(28) * t2 - k(3) * eta2 + k(8) * t2 * eta + k(24) * t4 -
                k(4) * eta3 + k(4) * t2 * eta2 + k(24) * t2 * eta3) *
               k(1.0 / 120);
  const R m7 = (k(61) + k(662) * t2 + k(1320) * t4 + k(720) * t6) * k(1.0 / 5040);
  const R dl = q * (k(1) - q2 * (m3 - q2 * (m5 - q2 * m7))) * invC;
  return {lat, k(t.lon0) + dl, dl, K::abs(dl) > k(kSeriesLimit)};
}

}  // namespace transverse_mercator
QAGEOCVT_FORMULAS_END

#endif  // the -inl.h toggle
