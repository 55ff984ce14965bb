// The elementary functions on Highway vectors of doubles (the batch kernels'):
// SLEEF's 1-ulp functions (SLEEF 3.5, the u10 variants) for the x86 targets,
// std:: functions lane by lane for the portable fallback target (the vector kit,
// VectorKit-inl.h, takes the library's own arctangent instead where it runs).
// Included once per Highway target (the -inl.h toggle below).
#if defined(QAGEOCVT_VECTOR_MATH_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef QAGEOCVT_VECTOR_MATH_INL_H_
#undef QAGEOCVT_VECTOR_MATH_INL_H_
#else
#define QAGEOCVT_VECTOR_MATH_INL_H_
#endif

#include <hwy/highway.h>
#include <cmath>

#include "simd/SleefWide.h"

HWY_BEFORE_NAMESPACE();
namespace qageocvt::simd::HWY_NAMESPACE {

namespace hn = hwy::HWY_NAMESPACE;
using D = hn::ScalableTag<double>;
using V = hn::Vec<D>;

#if HWY_TARGET == HWY_AVX3 || HWY_TARGET == HWY_AVX3_DL
#define QAGEOCVT_SLEEF(name) Sleef_##name##d8_u10avx512f
#elif HWY_TARGET == HWY_AVX2
#define QAGEOCVT_SLEEF(name) Sleef_##name##d4_u10avx2
#elif HWY_TARGET == HWY_SSE4 || HWY_TARGET == HWY_SSSE3
#define QAGEOCVT_SLEEF(name) Sleef_##name##d2_u10sse2
#endif

#ifdef QAGEOCVT_SLEEF
inline V Sin(V x) {
  return V{QAGEOCVT_SLEEF(sin)(x.raw)};
}
inline V Cos(V x) {
  return V{QAGEOCVT_SLEEF(cos)(x.raw)};
}
inline void SinCos(V x, V& s, V& c) {
  const auto both = QAGEOCVT_SLEEF(sincos)(x.raw);
  s = V{both.x};
  c = V{both.y};
}
inline V Atan(V x) {
  return V{QAGEOCVT_SLEEF(atan)(x.raw)};
}
inline V Atan2(V y, V x) {
  return V{QAGEOCVT_SLEEF(atan2)(y.raw, x.raw)};
}
inline V Log(V x) {
  return V{QAGEOCVT_SLEEF(log)(x.raw)};
}
inline V Exp(V x) {
  return V{QAGEOCVT_SLEEF(exp)(x.raw)};
}
inline V Pow(V x, V y) {
  return V{QAGEOCVT_SLEEF(pow)(x.raw, y.raw)};
}
#undef QAGEOCVT_SLEEF
#else
template <typename F>
V laneByLane(F f, V x) {
  const D d;
  HWY_ALIGN double lanes[hn::MaxLanes(d)];
  hn::Store(x, d, lanes);
  for (std::size_t i = 0; i < hn::Lanes(d); ++i) lanes[i] = f(lanes[i]);
  return hn::Load(d, lanes);
}
template <typename F>
V laneByLane(F f, V y, V x) {
  const D d;
  HWY_ALIGN double ys[hn::MaxLanes(d)];
  HWY_ALIGN double xs[hn::MaxLanes(d)];
  hn::Store(y, d, ys);
  hn::Store(x, d, xs);
  for (std::size_t i = 0; i < hn::Lanes(d); ++i) ys[i] = f(ys[i], xs[i]);
  return hn::Load(d, ys);
}
inline V Sin(V x) {
  return laneByLane([](double v) { return std::sin(v); }, x);
}
inline V Cos(V x) {
  return laneByLane([](double v) { return std::cos(v); }, x);
}
inline void SinCos(V x, V& s, V& c) {
  s = Sin(x);
  c = Cos(x);
}
inline V Atan(V x) {
  return laneByLane([](double v) { return std::atan(v); }, x);
}
inline V Atan2(V y, V x) {
  return laneByLane([](double a, double b) { return std::atan2(a, b); }, y, x);
}
inline V Log(V x) {
  return laneByLane([](double v) { return std::log(v); }, x);
}
inline V Exp(V x) {
  return laneByLane([](double v) { return std::exp(v); }, x);
}
inline V Pow(V x, V y) {
  return laneByLane([](double a, double b) { return std::pow(a, b); }, x, y);
}
#endif

}  // namespace qageocvt::simd::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#endif  // the -inl.h toggle
