// atan2 and atan(y / x), rounded almost correctly: within 0.51 ulp of the exact
// angle (the test measures it against long double), where glibc's atan2 is
// within 0.52 ulp but costs 45 ns a call and SLEEF's is within 1 ulp. Written
// once over a number kit (simd/ScalarKit.h): on Highway vectors for targets
// with fused multiply-add (HWY_NATIVE_FMA), where the remainder of a product is
// one instruction, and on doubles with std::fma, which gives the same bits on
// any CPU (in software where it has no FMA), so that the scalar conversions
// compute the same angle whichever target runs them.
//
// The classical table-driven reduction (Gal and Bachelis 1991): with
// n = min(|y|, |x|), m = max(|y|, |x|) and c = k/64 a table point near n/m,
//   atan(n / m) = atan(c) + atan(t),   t = (n - c m) / (m + c n),   |t| < 1/128.
// The numerator is exact (c has 7 bits, m is split so that c times each part
// is exact, and n - c m_high cancels exactly), the denominator is carried with
// its rounding error and t with the exact remainder of its quotient, so that
// t + tLow holds the reduced argument to about 2^-100; atan(t) - t is its Taylor
// series to t^9 (the next term is below 2^-70 t). The quadrant's multiple of
// π/2 and ±atan(c) come from ArctangentTable.h as a sum of two doubles, and
// their sum with t is carried exactly (Dekker's Fast2Sum), so only the last
// rounding counts. Lanes too far from 1 in size for the remainders (beyond
// 2^±450), zeros, infinities and non-numbers go to the C library
// (K::libraryArctangents).
#if defined(QAGEOCVT_ARCTANGENT_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef QAGEOCVT_ARCTANGENT_INL_H_
#undef QAGEOCVT_ARCTANGENT_INL_H_
#else
#define QAGEOCVT_ARCTANGENT_INL_H_
#endif

#include "simd/ArctangentTable.h"
#include "simd/FormulaNamespace.h"

QAGEOCVT_FORMULAS_BEGIN
namespace arctangent {
using namespace ::qageocvt::arctangent;

// Within these bounds the remainders neither overflow nor fall into subnormal
// numbers.
inline constexpr double kLargestReducible = 0x1p450;
inline constexpr double kSmallestReducible = 0x1p-450;

// atan(y / x) in the lanes of `ofRatio`, without rounding the quotient first,
// and atan2(y, x) in the others.
template <class K>
QAGEOCVT_FORMULA typename K::Real arctangents(typename K::Real y, typename K::Real x,
                                              typename K::Mask ofRatio) {
  using R = typename K::Real;
  using M = typename K::Mask;
  const auto k = [](double value) { return K::k(value); };
  const R one = k(1.0), minusOne = k(-1.0);
  // atan(y / x) is atan2 of (y with the sign of y / x, |x|).
  const R ax = K::abs(x);
  const R ratioY = K::xorSign(y, x);
  const R ay = K::abs(y);
  const R signedY = K::select(ofRatio, ratioY, y);
  const R signedX = K::select(ofRatio, ax, x);
  // The comparisons also fail on non-numbers.
  const M reducible = K::both(K::both(ax <= k(kLargestReducible), ay <= k(kLargestReducible)),
                              K::both(ax >= k(kSmallestReducible), ay >= k(kSmallestReducible)));
  const M steep = ay > ax;
  const M west = signedX < k(0);
  // The other lanes compute atan(1), so that the table index stays in range.
  const R n = K::select(reducible, K::min(ax, ay), one);
  const R m = K::select(reducible, K::max(ax, ay), one);

  // k/64 near r = n/m, rounded down by 2^-8/64 so that for k >= 1 the table
  // point c stays within a factor 2 of r and n - c m is exact (Sterbenz).
  const R point = K::round(K::mulSub(n / m, k(kTableSteps), k(0x1p-8)));
  const R c = point * k(1.0 / kTableSteps);
  // m = mHigh + mLow with mHigh's last 7 bits cleared: c mHigh and c mLow are
  // exact, and t's numerator is n - c mHigh - c mLow.
  const R mHigh = K::clearLowBits7(m);
  const R numerator = K::negMulAdd(c, mHigh, n);
  const R numeratorLow = c * (m - mHigh);  // subtracted
  // m + c n with its rounding error (m - denominator is exact: the sum lies in [m, 2m]).
  const R denominator = K::fma(c, n, m);
  const R denominatorLow = K::fma(c, n, m - denominator);
  // t within an ulp of the quotient; its remainder is still exact.
  const R inverse = one / denominator;
  const R t = numerator * inverse;
  const R tLow =
      (K::negMulAdd(t, denominator, numerator) - numeratorLow - t * denominatorLow) * inverse;
  // The series in Estrin's order, (-1/3 + t²/5) + t⁴ (-1/7 + t²/9): two
  // products deep instead of three.
  const R t2 = t * t;
  const R series =
      t * t2 *
      K::fma(t2 * t2, K::fma(t2, k(1.0 / 9), k(-1.0 / 7)), K::fma(t2, k(1.0 / 5), k(-1.0 / 3)));

  // Quadrant rows: east shallow 0 + atan, east steep π/2 - atan, west steep
  // π/2 + atan, west shallow π - atan.
  const R row = K::select(west, K::select(steep, k(2), k(3)), K::select(steep, one, k(0)));
  const R sign = K::select(steep, K::select(west, one, minusOne), K::select(west, minusOne, one));
  const R index = K::fma(row, k(kQuadrantRows), point);
  R high, low;
  K::lookup(kAngleHigh, kAngleLow, index, high, low);

  // high + signedT = sum + sumLow exactly (Dekker's Fast2Sum: high is 0 or
  // above 1/64 > |t|).
  const R signedT = sign * t;
  const R sum = high + signedT;
  const R sumLow = signedT - (sum - high);
  const R angle = K::copySign(sum + (sumLow + K::fma(sign, tLow + series, low)), signedY);
  if (K::allOf(reducible)) return angle;
  return K::libraryArctangents(angle, reducible, ofRatio, y, x);
}

}  // namespace arctangent
QAGEOCVT_FORMULAS_END

#endif  // the -inl.h toggle
