// The seven-parameter step of the batch path (applyPar7, BatchKernels.h),
// compiled once per Highway target and chosen at run time like the other
// kernels, but without floating-point contraction: the rotation's row sums, of
// terms near the size of the coordinates, would round differently fused, and
// every product and sum rounds on its own here as in CQaPar7Cvt, so that each
// lane equals the scalar conversion bit for bit.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "transform/Par7Kernel.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep

#include <hwy/highway.h>

#include "datum/Par7Formulas-inl.h"
#include "simd/VectorKit-inl.h"
#include "transform/BatchKernels.h"

HWY_BEFORE_NAMESPACE();
namespace qageocvt::batch::HWY_NAMESPACE {

namespace hn = hwy::HWY_NAMESPACE;
namespace par7 = qageocvt::HWY_NAMESPACE::par7;
using simd::HWY_NAMESPACE::D;
using simd::HWY_NAMESPACE::VectorKit;

void ApplyPar7(const Par7Terms& t, std::size_t n, double* x, double* y, double* z) {
  const D d;
  const par7::Shift shift{t.dx, t.dy, t.dz};
  const auto convert = [&](par7::Point<VectorKit> in) {
    switch (t.direction) {
      case DatumDirection::sourceToDestination:
        return par7::toLocalExact<VectorKit>(t.forward, shift, t.scale, in);
      case DatumDirection::sourceToDestinationFirstOrder:
        return par7::toLocal<VectorKit>(t.reverse, shift, t.scale, in);
      case DatumDirection::destinationToSource:
        break;
    }
    return par7::toWorld<VectorKit>(t.forward, shift, t.scale, in);
  };
  for (std::size_t i = 0; i < n; i += hn::Lanes(d)) {
    const par7::Point<VectorKit> out =
        convert({hn::Load(d, x + i), hn::Load(d, y + i), hn::Load(d, z + i)});
    hn::Store(out.x, d, x + i);
    hn::Store(out.y, d, y + i);
    hn::Store(out.z, d, z + i);
  }
}

}  // namespace qageocvt::batch::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace qageocvt::batch {

HWY_EXPORT(ApplyPar7);

void applyPar7(const Par7Terms& terms, std::size_t n, double* x, double* y, double* z) {
  HWY_DYNAMIC_DISPATCH(ApplyPar7)(terms, n, x, y, z);
}

}  // namespace qageocvt::batch
#endif
