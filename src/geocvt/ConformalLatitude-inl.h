// The sum of ConformalLatitude.h's series, written once over a number kit
// (simd/ScalarKit.h) for the Lambert engine and the batch kernels.
#if defined(QAGEOCVT_CONFORMAL_LATITUDE_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef QAGEOCVT_CONFORMAL_LATITUDE_INL_H_
#undef QAGEOCVT_CONFORMAL_LATITUDE_INL_H_
#else
#define QAGEOCVT_CONFORMAL_LATITUDE_INL_H_
#endif

#include "geocvt/ConformalLatitude.h"
#include "simd/FormulaNamespace.h"

QAGEOCVT_FORMULAS_BEGIN
namespace conformal_latitude {

// Σ c_k sin 2kχ from sin 2χ and cos 2χ by Clenshaw's recurrence
// b_k = c_k + 2 cos 2χ b_{k+1} - b_{k+2}, sum = b_1 sin 2χ.
template <class K>
QAGEOCVT_FORMULA typename K::Real series(const ::qageocvt::conformal_latitude::Coefficients& c,
                                         typename K::Real sin2chi, typename K::Real cos2chi) {
  using R = typename K::Real;
  const R x = K::k(2) * cos2chi;
  R b1 = K::k(0), b2 = K::k(0);
  for (int j = 5; j >= 0; --j) {
    const R b0 = K::k(c[j]) + x * b1 - b2;
    b2 = b1;
    b1 = b0;
  }
  return b1 * sin2chi;
}

}  // namespace conformal_latitude
QAGEOCVT_FORMULAS_END

#endif  // the -inl.h toggle
