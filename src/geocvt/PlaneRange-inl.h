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
  typename K::Mask easting;   // west or east of the rectangle
  typename K::Mask northing;  // south or north of it
};

template <class K>
QAGEOCVT_FORMULA Outside<K> outside(const PlaneRange& r, typename K::Real easting,
                                    typename K::Real northing) {
  const double west = r.falseEasting - r.eastingHalfWidth;
  const double east = r.falseEasting + r.eastingHalfWidth;
  const double south = r.falseNorthing - r.northingHalfWidth;
  const double north = r.falseNorthing + r.northingHalfWidth;
  const typename K::Mask westOf = easting < K::k(west);
  const typename K::Mask eastOf = easting > K::k(east);
  const typename K::Mask southOf = northing < K::k(south);
  const typename K::Mask northOf = northing > K::k(north);
  return {K::either(westOf, eastOf), K::either(southOf, northOf)};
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
