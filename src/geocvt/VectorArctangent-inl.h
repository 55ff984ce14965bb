// atan2 and atan(y / x) on Highway vectors, rounded almost correctly: within
// 0.51 ulp of the exact angle (the test measures it against long double), where
// glibc's atan2 is within 0.52 ulp but costs 45 ns a call and SLEEF's is within
// 1 ulp. For the targets with fused multiply-add (HWY_NATIVE_FMA), where the
// remainder of a product is one instruction.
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
// 2^±450), zeros, infinities and non-numbers go to the C library.
#if defined(QAGEOCVT_VECTOR_ARCTANGENT_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef QAGEOCVT_VECTOR_ARCTANGENT_INL_H_
#undef QAGEOCVT_VECTOR_ARCTANGENT_INL_H_
#else
#define QAGEOCVT_VECTOR_ARCTANGENT_INL_H_
#endif

#include <hwy/highway.h>
#include <cmath>
#include <cstdint>

#include "geocvt/ArctangentTable.h"

HWY_BEFORE_NAMESPACE();
namespace qageocvt::arctangent::HWY_NAMESPACE {

namespace hn = hwy::HWY_NAMESPACE;

#if HWY_NATIVE_FMA

// The lanes outside `reducible` from the C library: atan(y / x) in the lanes
// of `ofRatio`, atan2(y, x) in the others.
template <class D>
HWY_NOINLINE hn::Vec<D> LibraryLanes(D d, hn::Vec<D> angle, hn::Mask<D> reducible,
                                     hn::Mask<D> ofRatio, hn::Vec<D> y, hn::Vec<D> x) {
  HWY_ALIGN double angles[hn::MaxLanes(d)];
  HWY_ALIGN double ys[hn::MaxLanes(d)];
  HWY_ALIGN double xs[hn::MaxLanes(d)];
  HWY_ALIGN double rule[hn::MaxLanes(d)];  // 0: reduced, 1: atan2, 2: atan of the ratio
  hn::Store(angle, d, angles);
  hn::Store(y, d, ys);
  hn::Store(x, d, xs);
  hn::Store(
      hn::IfThenZeroElse(reducible, hn::IfThenElse(ofRatio, hn::Set(d, 2.0), hn::Set(d, 1.0))), d,
      rule);
  for (std::size_t i = 0; i < hn::Lanes(d); ++i) {
    if (rule[i] == 1) angles[i] = std::atan2(ys[i], xs[i]);
    if (rule[i] == 2) angles[i] = std::atan(ys[i] / xs[i]);
  }
  return hn::Load(d, angles);
}

// The table's high and low parts at `index`: a gather for wide vectors, two
// loads for a pair of lanes, where a gather costs more than the arithmetic
// (the microcode that mitigates "Downfall" slows it down).
template <class D>
HWY_INLINE void Lookup(D d, hn::Vec<hn::RebindToSigned<D>> index, hn::Vec<D>& high,
                       hn::Vec<D>& low) {
  if constexpr (hn::MaxLanes(d) == 2) {
    const std::int64_t first = hn::GetLane(index), second = hn::ExtractLane(index, 1);
    high = hn::InterleaveLower(d, hn::Set(d, kAngleHigh[first]), hn::Set(d, kAngleHigh[second]));
    low = hn::InterleaveLower(d, hn::Set(d, kAngleLow[first]), hn::Set(d, kAngleLow[second]));
  } else {
    high = hn::GatherIndex(d, kAngleHigh, index);
    low = hn::GatherIndex(d, kAngleLow, index);
  }
}

// atan(y / x) in the lanes of `ofRatio`, without rounding the quotient first,
// and atan2(y, x) in the others.
template <class D>
HWY_INLINE hn::Vec<D> Arctangents(D d, hn::Vec<D> y, hn::Vec<D> x, hn::Mask<D> ofRatio) {
  using V = hn::Vec<D>;
  const hn::RebindToSigned<D> di;
  const V one = hn::Set(d, 1.0), minusOne = hn::Set(d, -1.0);
  // atan(y / x) is atan2 of (y with the sign of y / x, |x|).
  const V ax = hn::Abs(x);
  const V ratioY = hn::Xor(y, hn::And(x, hn::Set(d, -0.0)));
  const V ay = hn::Abs(y);
  const V signedY = hn::IfThenElse(ofRatio, ratioY, y);
  const V signedX = hn::IfThenElse(ofRatio, ax, x);
  // Within these bounds the remainders neither overflow nor fall into
  // subnormal numbers; the comparisons also fail on non-numbers.
  const V largest = hn::Set(d, 0x1p450), smallest = hn::Set(d, 0x1p-450);
  const auto reducible =
      hn::And(hn::And(ax <= largest, ay <= largest), hn::And(ax >= smallest, ay >= smallest));
  const auto steep = ay > ax;
  const auto west = signedX < hn::Zero(d);
  // The other lanes compute atan(1), so that the table index stays in range.
  const V n = hn::IfThenElse(reducible, hn::Min(ax, ay), one);
  const V m = hn::IfThenElse(reducible, hn::Max(ax, ay), one);

  // k/64 near r = n/m, rounded down by 2^-8/64 so that for k >= 1 the table
  // point c stays within a factor 2 of r and n - c m is exact (Sterbenz).
  const V k = hn::Round(hn::MulSub(n / m, hn::Set(d, kTableSteps), hn::Set(d, 0x1p-8)));
  const V c = k * hn::Set(d, 1.0 / kTableSteps);
  // m = mHigh + mLow with mHigh's last 7 bits cleared: c mHigh and c mLow are
  // exact, and t's numerator is n - c mHigh - c mLow.
  const hn::RebindToUnsigned<D> du;
  const V mHigh = hn::BitCast(d, hn::And(hn::BitCast(du, m), hn::Set(du, ~std::uint64_t{0x7f})));
  const V numerator = hn::NegMulAdd(c, mHigh, n);
  const V numeratorLow = c * (m - mHigh);  // subtracted
  // m + c n with its rounding error (m - denominator is exact: the sum lies in [m, 2m]).
  const V denominator = hn::MulAdd(c, n, m);
  const V denominatorLow = hn::MulAdd(c, n, m - denominator);
  // t within an ulp of the quotient; its remainder is still exact.
  const V inverse = one / denominator;
  const V t = numerator * inverse;
  const V tLow =
      (hn::NegMulAdd(t, denominator, numerator) - numeratorLow - t * denominatorLow) * inverse;
  // The series in Estrin's order, (-1/3 + t²/5) + t⁴ (-1/7 + t²/9): two
  // products deep instead of three.
  const V t2 = t * t;
  const V series = t * t2 *
                   hn::MulAdd(t2 * t2, hn::MulAdd(t2, hn::Set(d, 1.0 / 9), hn::Set(d, -1.0 / 7)),
                              hn::MulAdd(t2, hn::Set(d, 1.0 / 5), hn::Set(d, -1.0 / 3)));

  // Quadrant rows: east shallow 0 + atan, east steep π/2 - atan, west steep
  // π/2 + atan, west shallow π - atan.
  const V row = hn::IfThenElse(west, hn::IfThenElse(steep, hn::Set(d, 2), hn::Set(d, 3)),
                               hn::IfThenElseZero(steep, one));
  const V sign = hn::IfThenElse(steep, hn::IfThenElse(west, one, minusOne),
                                hn::IfThenElse(west, minusOne, one));
  const auto index = hn::ConvertTo(di, hn::MulAdd(row, hn::Set(d, kQuadrantRows), k));
  V high, low;
  Lookup(d, index, high, low);

  // high + signedT = sum + sumLow exactly (Dekker's Fast2Sum: high is 0 or
  // above 1/64 > |t|).
  const V signedT = sign * t;
  const V sum = high + signedT;
  const V sumLow = signedT - (sum - high);
  const V angle = hn::CopySign(sum + (sumLow + hn::MulAdd(sign, tLow + series, low)), signedY);
  if (HWY_LIKELY(hn::AllTrue(d, reducible))) return angle;
  return LibraryLanes(d, angle, reducible, ofRatio, y, x);
}

template <class D>
HWY_INLINE hn::Vec<D> Arctangent2(D d, hn::Vec<D> y, hn::Vec<D> x) {
  return Arctangents(d, y, x, hn::FirstN(d, 0));
}

#endif  // HWY_NATIVE_FMA

}  // namespace qageocvt::arctangent::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#endif  // the -inl.h toggle
