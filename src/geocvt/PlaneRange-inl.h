// Which projected coordinates lie outside a PlaneRange, over a number kit
// (simd/ScalarKit.h), and the status bits an inverse projection returns for them.
#if defined(QAGEOCVT_PLANE_RANGE_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef QAGEOCVT_PLANE_RANGE_INL_H_
#undef QAGEOCVT_PLANE_RANGE_INL_H_
#else
#define QAGEOCVT_PLANE_RANGE_INL_H_
#endif

#include "geocvt/PlaneRange.h"
#include "simd/FormulaNamespace.h"
#include "simd/ScalarKit.h"

QAGEOCVT_FORMULAS_BEGIN
namespace plane_range {

template <class K>
struct Outside {
  typename K::Mask easting, northing;
};

template <class K>
QAGEOCVT_FORMULA Outside<K> outside(const PlaneRange& r, typename K::Real easting,
                                    typename K::Real northing) {
  return {K::either(easting<K::k(r.falseEasting - r.eastingHalfWidth), easting> K::k(
              r.falseEasting + r.eastingHalfWidth)),
          K::either(northing<K::k(r.falseNorthing - r.northingHalfWidth), northing> K::k(
              r.falseNorthing + r.northingHalfWidth))};
}

// eastingBit and/or northingBit for the coordinates outside the rectangle.
inline int status(const PlaneRange& r, double easting, double northing, int eastingBit,
                  int northingBit) {
  const Outside<ScalarKit> out = outside<ScalarKit>(r, easting, northing);
  return (out.easting ? eastingBit : 0) | (out.northing ? northingBit : 0);
}

}  // namespace plane_range
QAGEOCVT_FORMULAS_END

#endif  // the -inl.h toggle
