// The steps of GeodeticLatitude.h (Bowring's estimate and Newton's method on the
// latitude, the height along the normal) and the two conversions between
// geodetic and geocentric coordinates, written once over a number kit
// (simd/ScalarKit.h) for the ellipsoid block and the batch kernels. Radians and
// metres.
#if defined(QAGEOCVT_GEODETIC_LATITUDE_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef QAGEOCVT_GEODETIC_LATITUDE_INL_H_
#undef QAGEOCVT_GEODETIC_LATITUDE_INL_H_
#else
#define QAGEOCVT_GEODETIC_LATITUDE_INL_H_
#endif

#include "geocvt/GeoConstants.h"
#include "geocvt/GeodeticLatitude.h"
#include "simd/FormulaNamespace.h"

QAGEOCVT_FORMULAS_BEGIN
namespace geodetic_latitude {
using namespace ::qageocvt::geodetic_latitude;

// The normal's direction: tan B = z / q.
template <class K>
struct Normal {
  typename K::Real z, q;
};

// p2 = p² (X² + Y²) is passed as well: the first step's norm comes from it
// without waiting for the square root p.
template <class K>
QAGEOCVT_FORMULA Normal<K> normal(const Shape& s, typename K::Real p, typename K::Real p2,
                                  typename K::Real Z) {
  using R = typename K::Real;
  using M = typename K::Mask;
  Normal<K> n{Z, p};
  R su = Z * K::k(s.a), cu = p * K::k(s.b);  // tan U = su / cu
  R norm2 = K::fma(su, su, p2 * K::k(s.b * s.b));
  M active = K::all();
  for (int step = 0; step < kMaxSteps; ++step) {
    // sin³U = su³ / norm2^(3/2): the cubes of su and cu are formed while the
    // square root is taken.
    const R inverseCube = K::k(1) / (norm2 * K::sqrt(norm2));
    const Normal<K> next{K::fma(K::k(s.ep2b) * (su * su * su), inverseCube, Z),
                         K::fma(K::k(-s.e2a) * (cu * cu * cu), inverseCube, p)};
    // After a Newton step (not Bowring's first estimate): |tan(B' - B)| =
    // |z' q - z q'| / (q q' + z z') against kSettled; a non-number settles.
    const M moving =
        K::abs(next.z * n.q - n.z * next.q) >= K::k(kSettled) * (next.q * n.q + next.z * n.z);
    n.z = K::select(active, next.z, n.z);
    n.q = K::select(active, next.q, n.q);
    if (step > 0) active = K::both(active, moving);
    if (!K::anyOf(active)) break;
    su = K::k(s.b) * n.z;
    cu = K::k(s.a) * n.q;
    norm2 = K::fma(su, su, cu * cu);
  }
  return n;
}

// The ellipsoidal height as the classical passes give it at their fixed point,
// H = sqrt(p² + (Z + e² N sin B)²) - N, with N from the normal: it undoes the
// forward conversion's (N + H) cos B and (N (1 - e²) + H) sin B with the
// fewest roundings. sin² B is taken as z² / (z² + q²), so that N needs no
// sin B. The small term e² N sin B (at most 43 km, so its own rounding is
// below 1e-11 m) is taken as e² a z / sqrt(q² + (1 - e²) z²), a path one
// division shorter that does not wait for N.
template <class K>
QAGEOCVT_FORMULA typename K::Real height(const Shape& s, typename K::Real p2, typename K::Real Z,
                                         Normal<K> n) {
  using R = typename K::Real;
  const R zz = n.z * n.z, qq = n.q * n.q;
  const R N = K::k(s.a) / K::sqrt(K::fma(K::k(-s.e2), zz / K::fma(n.z, n.z, qq), K::k(1)));
  const R lifted = Z + K::k(s.e2a) * n.z / K::sqrt(K::fma(K::k(1 - s.e2) * n.z, n.z, qq));
  return K::sqrt(K::fma(lifted, lifted, p2)) - N;
}

template <class K>
struct Point {
  typename K::Real x, y, z;
};

// Geocentric X, Y, Z of L, B, H, closed form with the prime-vertical radius N
// (Torge & Müller, Geodesy, eq. 6.27).
template <class K>
QAGEOCVT_FORMULA Point<K> geocentric(const Shape& s, typename K::Real L, typename K::Real B,
                                     typename K::Real H) {
  using R = typename K::Real;
  R sinB, cosB, sinL, cosL;
  K::sinCos(B, sinB, cosB);
  K::sinCos(L, sinL, cosL);
  const R N = K::k(s.a) / K::sqrt(K::k(1) - K::k(s.e2) * sinB * sinB);
  return {(N + H) * cosB * cosL, (N + H) * cosB * sinL, (N * K::k(1 - s.e2) + H) * sinB};
}

// Latitude and height of a point on the polar axis: ±π/2 by the sign of Z
// (+π/2 at the centre, where H is then -b).
template <class K>
struct OnAxis {
  typename K::Real latitude, height;
};

template <class K>
QAGEOCVT_FORMULA OnAxis<K> onPolarAxis(const Shape& s, typename K::Real Z) {
  using R = typename K::Real;
  const R sinB = K::select(Z < K::k(0), K::k(-1), K::k(1));
  const R N = K::k(s.a) / K::sqrt(K::k(1) - K::k(s.e2) * sinB * sinB);
  return {sinB * K::k(kHalfPi), K::abs(Z + K::k(s.e2) * N * sinB) - N};
}

}  // namespace geodetic_latitude
QAGEOCVT_FORMULAS_END

#endif  // the -inl.h toggle
