// The seven-parameter conversions of CQaPar7Cvt on one point, written once over
// a number kit (simd/ScalarKit.h) for the class and the batch kernels. The
// matrices are row-major 3 × 3 (the forward one and its transpose); the products
// are summed from 0 in the order of CQaPar7Cvt::MatrixMult. Metres.
#if defined(QAGEOCVT_PAR7_FORMULAS_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef QAGEOCVT_PAR7_FORMULAS_INL_H_
#undef QAGEOCVT_PAR7_FORMULAS_INL_H_
#else
#define QAGEOCVT_PAR7_FORMULAS_INL_H_
#endif

#include "simd/FormulaNamespace.h"

QAGEOCVT_FORMULAS_BEGIN
namespace par7 {

template <class K>
struct Point {
  typename K::Real x, y, z;
};

struct Shift {
  double dx, dy, dz;
};

// M p, each row summed from 0 as CQaPar7Cvt::MatrixMult sums it.
template <class K>
QAGEOCVT_FORMULA Point<K> product(const double* m, Point<K> p) {
  const auto row = [&](int i) {
    return K::k(0) + K::k(m[3 * i]) * p.x + K::k(m[3 * i + 1]) * p.y + K::k(m[3 * i + 2]) * p.z;
  };
  return {row(0), row(1), row(2)};
}

// LC to WC: X = M x (1 + Scale) + D.
template <class K>
QAGEOCVT_FORMULA Point<K> toWorld(const double* forward, const Shift& d, double scale, Point<K> p) {
  const Point<K> q = product<K>(forward, p);
  const auto factor = K::k(1 + scale);
  return {q.x * factor + K::k(d.dx), q.y * factor + K::k(d.dy), q.z * factor + K::k(d.dz)};
}

// WC to LC, the approximate inverse: x = Mᵀ X (1 - Scale) - D.
template <class K>
QAGEOCVT_FORMULA Point<K> toLocal(const double* reverse, const Shift& d, double scale, Point<K> p) {
  const Point<K> q = product<K>(reverse, p);
  const auto factor = K::k(1 - scale);
  return {q.x * factor - K::k(d.dx), q.y * factor - K::k(d.dy), q.z * factor - K::k(d.dz)};
}

// WC to LC, the forward transformation solved exactly. The small-angle matrix is
// M = I - [w]x with w = (Rx, Ry, Rz), whose inverse is
// (I + [w]x + w w^T) / (1 + |w|^2) (Rodrigues' form of a rotation vector; check
// by multiplying out, [w]x w = 0 and [w]x^2 = w w^T - |w|^2 I), so
//   x = (r + w x r + w (w . r)) / ((1 + |w|^2)(1 + Scale)),  r = X - D.
template <class K>
QAGEOCVT_FORMULA Point<K> toLocalExact(const double* forward, const Shift& d, double scale,
                                       Point<K> p) {
  using R = typename K::Real;
  const auto k = [](double value) { return K::k(value); };
  const double wx = forward[1 * 3 + 2];  // Rx
  const double wy = forward[2 * 3 + 0];  // Ry
  const double wz = forward[0 * 3 + 1];  // Rz
  const R rx = p.x - k(d.dx), ry = p.y - k(d.dy), rz = p.z - k(d.dz);
  const R dot = k(wx) * rx + k(wy) * ry + k(wz) * rz;
  const R divisor = k((1 + wx * wx + wy * wy + wz * wz) * (1 + scale));
  return {(rx + (k(wy) * rz - k(wz) * ry) + k(wx) * dot) / divisor,
          (ry + (k(wz) * rx - k(wx) * rz) + k(wy) * dot) / divisor,
          (rz + (k(wx) * ry - k(wy) * rx) + k(wz) * dot) / divisor};
}

}  // namespace par7
QAGEOCVT_FORMULAS_END

#endif  // the -inl.h toggle
