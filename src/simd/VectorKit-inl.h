// The number kit of a Highway vector of doubles: what the generic formulas
// (simd/ScalarKit.h describes the interface) are given in the batch kernels.
// A decision is a mask with one bit a lane; the elementary functions are those
// of VectorMath-inl.h, the arctangents the library's own (Arctangent-inl.h) on
// targets with fused multiply-add. Included once per Highway target (the -inl.h
// toggle below).
#if defined(QAGEOCVT_VECTOR_KIT_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef QAGEOCVT_VECTOR_KIT_INL_H_
#undef QAGEOCVT_VECTOR_KIT_INL_H_
#else
#define QAGEOCVT_VECTOR_KIT_INL_H_
#endif

#include <hwy/highway.h>
#include <cmath>
#include <cstdint>

#include "simd/Arctangent-inl.h"
#include "simd/VectorMath-inl.h"

HWY_BEFORE_NAMESPACE();
namespace qageocvt::simd::HWY_NAMESPACE {

// The kit of the vectors of tag T. The elementary functions are there for the
// full-width tag D only.
template <class T>
struct VectorKitOf {
  using Real = hn::Vec<T>;
  using Mask = hn::Mask<T>;
  using R = Real;

  static R k(double value) { return hn::Set(T(), value); }
  static Mask none() { return hn::FirstN(T(), 0); }
  static Mask all() { return hn::Not(none()); }
  static bool anyOf(Mask m) { return !hn::AllFalse(T(), m); }
  static bool allOf(Mask m) { return HWY_LIKELY(hn::AllTrue(T(), m)); }
  static Mask both(Mask a, Mask b) { return hn::And(a, b); }
  static Mask either(Mask a, Mask b) { return hn::Or(a, b); }
  static Mask negated(Mask m) { return hn::Not(m); }
  static Mask andNot(Mask a, Mask b) { return hn::AndNot(a, b); }  // b without a
  static R select(Mask m, R yes, R no) { return hn::IfThenElse(m, yes, no); }

  static R neg(R x) { return hn::Neg(x); }
  static R abs(R x) { return hn::Abs(x); }
  static R min(R a, R b) { return hn::Min(a, b); }
  static R max(R a, R b) { return hn::Max(a, b); }
  static R round(R x) { return hn::Round(x); }
  static R copySign(R magnitude, R sign) { return hn::CopySign(magnitude, sign); }
  static R xorSign(R x, R sign) { return hn::Xor(x, hn::And(sign, hn::Set(T(), -0.0))); }
  static R clearLowBits7(R x) {
    const hn::RebindToUnsigned<T> du;
    return hn::BitCast(T(), hn::And(hn::BitCast(du, x), hn::Set(du, ~std::uint64_t{0x7f})));
  }
#if HWY_NATIVE_FMA  // the vectors run the arctangent there only
  // The tables' entries at `index` (whole numbers): a gather for wide vectors,
  // loads for a pair of lanes, where a gather costs more than the arithmetic
  // (the microcode that mitigates "Downfall" slows it down).
  static void lookup(const double* first, const double* second, R index, R& a, R& b) {
    const T d;
    const auto i = hn::ConvertTo(hn::RebindToSigned<T>(), index);
    if constexpr (hn::MaxLanes(d) == 2) {
      const std::int64_t lane0 = hn::GetLane(i), lane1 = hn::ExtractLane(i, 1);
      a = hn::InterleaveLower(d, hn::Set(d, first[lane0]), hn::Set(d, first[lane1]));
      b = hn::InterleaveLower(d, hn::Set(d, second[lane0]), hn::Set(d, second[lane1]));
    } else {
      a = hn::GatherIndex(d, first, i);
      b = hn::GatherIndex(d, second, i);
    }
  }
#endif

  static R fma(R a, R b, R c) {
    return hn::MulAdd(a, b, c);
  }
  static R negMulAdd(R a, R b, R c) {
    return hn::NegMulAdd(a, b, c);
  }
  static R mulSub(R a, R b, R c) {
    return hn::MulSub(a, b, c);
  }

  static R sqrt(R x) {
    return hn::Sqrt(x);
  }
  static void sinCos(R x, R& s, R& c) {
    SinCos(x, s, c);
  }
  static R log(R x) {
    return Log(x);
  }
  static R exp(R x) {
    return Exp(x);
  }
  static R pow(R x, R y) {
    return Pow(x, y);
  }
#if HWY_NATIVE_FMA
  static R atan2(R y, R x) {
    return qageocvt::HWY_NAMESPACE::arctangent::arctangents<VectorKitOf>(y, x, none());
  }
  static R atan(R x) {
    return atan2(x, k(1.0));
  }
  // atan(y / x), without rounding the quotient first.
  static R atanOfRatio(R y, R x) {
    return qageocvt::HWY_NAMESPACE::arctangent::arctangents<VectorKitOf>(y, x, all());
  }
#else
  static R atan2(R y, R x) {
    return Atan2(y, x);
  }
  static R atan(R x) {
    return Atan(x);
  }
  static R atanOfRatio(R y, R x) {
    return Atan(y / x);
  }
#endif

  // The arctangent of the lanes outside `reducible` from the C library: atan(y / x)
  // in the lanes of `ofRatio`, atan2(y, x) in the others.
  static HWY_NOINLINE R libraryArctangents(R angle, Mask reducible, Mask ofRatio, R y, R x) {
    const T d;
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
};

using VectorKit = VectorKitOf<D>;

}  // namespace qageocvt::simd::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#endif  // the -inl.h toggle
