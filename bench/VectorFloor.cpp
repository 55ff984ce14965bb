#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "VectorFloor.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep

#include <hwy/highway.h>

#include "VectorFloor.h"
#include "simd/VectorKit-inl.h"

HWY_BEFORE_NAMESPACE();
namespace qageocvt::bench::HWY_NAMESPACE {

using namespace qageocvt::simd::HWY_NAMESPACE;

void VectorFloor(std::size_t n, const double* in, double* out, int sincosCalls, int atan2Calls) {
  const D d;
  for (std::size_t i = 0; i < n; i += hn::Lanes(d)) {
    V v = hn::Load(d, in + i);
    V sum = hn::Zero(d);
    // Independent calls, as a kernel's are where it can (the sines of latitude
    // and longitude, say).
    for (int call = 0; call < sincosCalls; ++call) {
      V s, c;
      SinCos(v + hn::Set(d, call), s, c);
      sum = sum + s + c;
    }
    for (int call = 0; call < atan2Calls; ++call)
      sum = sum + VectorKit::atan2(v, hn::Set(d, call + 1.0));
    hn::Store(sum, d, out + i);
  }
}

}  // namespace qageocvt::bench::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace qageocvt::bench {
HWY_EXPORT(VectorFloor);
void vectorFloor(std::size_t n, const double* in, double* out, int sincosCalls, int atan2Calls) {
  HWY_DYNAMIC_DISPATCH(VectorFloor)(n, in, out, sincosCalls, atan2Calls);
}
}  // namespace qageocvt::bench
#endif
