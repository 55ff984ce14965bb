// The conversions of the one-parallel Lambert conformal conic (CLambert1SP),
// written once over a number kit (simd/ScalarKit.h) for the engine and the batch
// kernels (Snyder 1987, "Map projections: a working manual", USGS PP 1395,
// eqs. 14-1 to 14-11 and 15-7 to 15-11; the inverse latitude by Karney's
// series, ConformalLatitude.h). Radians and metres; the set-up and thresholds
// are LambertFunctions.h's.
#if defined(QAGEOCVT_LAMBERT_CONIC_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef QAGEOCVT_LAMBERT_CONIC_INL_H_
#undef QAGEOCVT_LAMBERT_CONIC_INL_H_
#else
#define QAGEOCVT_LAMBERT_CONIC_INL_H_
#endif

#include "geocvt/ConformalLatitude-inl.h"
#include "geocvt/GeoConstants.h"
#include "geocvt/Lambert1SP.h"
#include "geocvt/LambertFunctions.h"
#include "simd/FormulaNamespace.h"

QAGEOCVT_FORMULAS_BEGIN
namespace lambert {
using namespace ::qageocvt::lambert;

template <class K>
struct GeodeticOutside {
  typename K::Mask latitude;   // φ outside [-π/2, π/2]
  typename K::Mask longitude;  // λ below -π or above 2π
};

template <class K>
QAGEOCVT_FORMULA GeodeticOutside<K> geodeticOutside(typename K::Real lat, typename K::Real lon) {
  return {K::either(lat<K::k(-kHalfPi), lat> K::k(kHalfPi)),
          K::either(lon<K::k(-kPi), lon> K::k(kTwoPi))};
}

// ln tan(π/4 - φ/2) from s = sin φ and c = cos φ: ln(c / (1 + s)) north of the
// equator and its mirror image -ln(c / (1 - s)) south of it, since 1 + s cancels
// towards the South Pole (at 1e-6° from it, c / (1 + s) has no correct digit).
// 1 - s south of the equator is 1 + |s| to the bit.
template <class K>
QAGEOCVT_FORMULA typename K::Real logTanHalfColatitude(typename K::Real s, typename K::Real c) {
  const typename K::Real north = K::log(c / (K::k(1) + K::abs(s)));
  return K::select(s >= K::k(0), north, K::neg(north));
}

template <class K>
struct Projected {
  typename K::Real easting, northing;
  typename K::Mask farPole;  // the pole away from the apex, at infinity
};

template <class K>
QAGEOCVT_FORMULA Projected<K> forward(const LambertTerms& t, typename K::Real lat,
                                      typename K::Real lon) {
  using R = typename K::Real;
  const auto k = [](double value) { return K::k(value); };
  const typename K::Mask awayFromPole = K::abs(K::abs(lat) - k(kHalfPi)) > k(kAtPole);
  // Snyder 15-7 and 15-9 as one exponential: ρ = ρ₀ exp(n (ln t(φ) - ln t₀)).
  R s, c;
  K::sinCos(lat, s, c);
  const R es = k(t.e) * s;
  const R lnT = logTanHalfColatitude<K>(s, c) + k(t.halfE) * K::log((k(1) + es) / (k(1) - es));
  const R rho = K::select(awayFromPole, k(t.rho0) * K::exp(k(t.n) * (lnT - k(t.lnT0))), k(0));
  R dl = lon - k(t.lon0);
  dl = K::select(dl > k(kPi), dl - k(kTwoPi), dl);
  dl = K::select(dl < k(-kPi), dl + k(kTwoPi), dl);
  R sinTheta, cosTheta;
  K::sinCos(k(t.n) * dl, sinTheta, cosTheta);               // Snyder 14-4
  return {rho * sinTheta + k(t.falseEasting),               // Snyder 14-1
          k(t.rho0) - rho * cosTheta + k(t.falseNorthing),  // Snyder 14-2
          K::andNot(awayFromPole, lat * k(t.n) <= k(0))};
}

// The inverse's latitude and longitude before they are rounded to round values
// (finish), and whether the point is the cone's apex.
template <class K>
struct Geographic {
  typename K::Real lat, lon;
  typename K::Mask atApex;
};

template <class K>
QAGEOCVT_FORMULA Geographic<K> inverse(const LambertTerms& t, typename K::Real easting,
                                       typename K::Real northing) {
  using R = typename K::Real;
  const auto k = [](double value) { return K::k(value); };
  R dx = easting - k(t.falseEasting);
  R dy = k(t.rho0) - (northing - k(t.falseNorthing));
  R rho = K::sqrt(dx * dx + dy * dy);  // Snyder 14-10
  if (t.n < 0) {
    rho = K::neg(rho);
    dx = K::neg(dx);
    dy = K::neg(dy);
  }
  const R theta = K::atan2(dx, dy);                            // Snyder 14-11
  const R tn = k(t.t0) * K::pow(rho / k(t.rho0), k(1 / t.n));  // Snyder 15-11

  // t = tan(π/4 - χ/2) gives sin χ and cos χ without trigonometry, then
  // φ = χ + Σ c_k sin 2kχ (Karney 2011).
  const R t2 = tn * tn;
  const R inv = k(1) / (k(1) + t2);
  const R sinChi = (k(1) - t2) * inv, cosChi = k(2) * tn * inv;
  const R phi = k(kHalfPi) - k(2) * K::atan(tn) +
                conformal_latitude::series<K>(t.chiToPhi, k(2) * sinChi * cosChi,
                                              (cosChi - sinChi) * (cosChi + sinChi));
  return {phi, theta / k(t.n) + k(t.lon0), rho == k(0)};
}

// The inverse's result: values near a round value rounded to it (kSnapToZero,
// kSnapToAntimeridian), the latitude within ±π/2, the longitude within ±π; the
// apex's own values there.
template <class K>
QAGEOCVT_FORMULA Geographic<K> finish(const LambertTerms& t, Geographic<K> g) {
  using R = typename K::Real;
  const auto k = [](double value) { return K::k(value); };
  // fmax and fmin: a non-number gives the bound.
  const auto clamp = [&](R value, double bound) {
    value = K::select(value > k(-bound), value, k(-bound));
    return K::select(value < k(bound), value, k(bound));
  };
  R phi = K::select(K::abs(g.lat) < k(kSnapToZero), k(0), g.lat);
  phi = clamp(phi, kHalfPi);
  R lon = g.lon;
  lon = K::select(lon > k(kPi),
                  K::select(lon - k(kPi) < k(kSnapToAntimeridian), k(kPi), lon - k(kTwoPi)), lon);
  lon = K::select(
      lon < k(-kPi),
      K::select(K::abs(lon + k(kPi)) < k(kSnapToAntimeridian), k(-kPi), lon + k(kTwoPi)), lon);
  lon = K::select(K::abs(lon) < k(kSnapToZero), k(0), lon);
  lon = clamp(lon, kPi);
  return {K::select(g.atApex, k(t.n > 0 ? kHalfPi : -kHalfPi), phi),
          K::select(g.atApex, k(t.lon0), lon), g.atApex};
}

}  // namespace lambert
QAGEOCVT_FORMULAS_END

#endif  // the -inl.h toggle
