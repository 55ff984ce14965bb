// The arithmetic of GridInterpolation.h's lookup, written once over a number kit
// (simd/ScalarKit.h) for the scalar lookup and the grid kernel: the unit rule,
// the cell of a point and the bilinear weights. Fetching the nodes is left to
// the caller (an index, or a gather).
#if defined(QAGEOCVT_GRID_INTERPOLATION_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef QAGEOCVT_GRID_INTERPOLATION_INL_H_
#undef QAGEOCVT_GRID_INTERPOLATION_INL_H_
#else
#define QAGEOCVT_GRID_INTERPOLATION_INL_H_
#endif

#include "geocvt/GeoConstants.h"
#include "height/GridInterpolation.h"
#include "simd/FormulaNamespace.h"

QAGEOCVT_FORMULAS_BEGIN
namespace grid {

// False for a node without a value: beyond +-kLargestCorrection, or not a
// number.
template <class K>
QAGEOCVT_FORMULA typename K::Mask nodeHasValue(typename K::Real z) {
  return K::abs(z) <= K::k(kLargestCorrection);
}

// True when (lon, lat) lies in the radian window of the unit rule.
template <class K>
QAGEOCVT_FORMULA typename K::Mask inRadianWindow(typename K::Real lon, typename K::Real lat) {
  return K::both(K::both(lon > K::k(-kPi), lon < K::k(kPi)),
                 K::both(lat > K::k(-kHalfPi), lat < K::k(kHalfPi)));
}

// The cell's column and row as fractional positions; inside only for the
// cells 0 .. n-2 (a non-number is outside). The cell index is the quotient
// truncated toward zero.
template <class K>
struct Position {
  typename K::Real column;
  typename K::Real row;
  typename K::Mask inside;
};

template <class K>
QAGEOCVT_FORMULA Position<K> position(const GridView& g, typename K::Real lon,
                                      typename K::Real lat) {
  using R = typename K::Real;
  const R column = (lon - K::k(g.lon0)) / K::k(g.dLon);
  const R row = (lat - K::k(g.lat0)) / K::k(g.dLat);
  return {column, row,
          K::both(K::both(column > K::k(-1), column < K::k(g.nLon - 1)),
                  K::both(row > K::k(-1), row < K::k(g.nLat - 1)))};
}

// The bilinear value in cell (i, j) (whole numbers) from its corner nodes.
template <class K>
QAGEOCVT_FORMULA typename K::Real bilinear(const GridView& g, typename K::Real i,
                                           typename K::Real j, typename K::Real lon,
                                           typename K::Real lat, typename K::Real zSW,
                                           typename K::Real zSE, typename K::Real zNW,
                                           typename K::Real zNE) {
  using R = typename K::Real;
  const R one = K::k(1);
  const R fx = (lon - (i * K::k(g.dLon) + K::k(g.lon0))) / K::k(g.dLon);
  const R fy = (lat - (j * K::k(g.dLat) + K::k(g.lat0))) / K::k(g.dLat);
  return (one - fx) * (one - fy) * zSW + fx * (one - fy) * zSE + (one - fx) * fy * zNW +
         fx * fy * zNE;
}

}  // namespace grid
QAGEOCVT_FORMULAS_END

#endif  // the -inl.h toggle
