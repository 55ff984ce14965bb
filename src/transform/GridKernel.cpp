// The grid lookup compiled once per Highway target and chosen at run time, like
// the other batch kernels. Compiled without floating-point contraction: every
// product and sum rounds on its own, as in the scalar lookup.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "transform/GridKernel.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep

#include <hwy/highway.h>

#include <cstdint>
#include <limits>

#include "geocvt/GeoConstants.h"
#include "transform/BatchKernels.h"
#include "transform/GridKernel.h"

HWY_BEFORE_NAMESPACE();
namespace qageocvt::batch::HWY_NAMESPACE {
namespace {

namespace hn = hwy::HWY_NAMESPACE;
using D = hn::ScalableTag<double>;
using V = hn::Vec<D>;
using M = hn::Mask<D>;

V k(double value) {
  return hn::Set(D(), value);
}

// Grids whose node indices all fit the gather's 32-bit indices (every grid the
// library reads or builds does).
bool gatherable(const GridView& g) {
  return g.values.size() <= static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max());
}

// nodeHasValue on a promoted node: within +-kLargestCorrection (NaN fails).
M hasValue(V z) {
  return hn::Abs(z) <= k(kLargestCorrection);
}

}  // namespace

void GridCorrection(const GridView& g, std::size_t n, const double* longitude,
                    const double* latitude, double* correction, std::uint8_t* verdict) {
  const D d;
  const hn::Rebind<float, D> df;
  const hn::Rebind<std::int32_t, D> di;
  const std::size_t lanes = hn::Lanes(d);
  if (!hasCells(g) || !gatherable(g)) {
    // No cell at all, or too many nodes for the gather: the scalar lookup.
    for (std::size_t i = 0; i < n; ++i) {
      const auto value = interpolateCorrection(g, longitude[i], latitude[i], NodeRule::geoid);
      correction[i] = value ? static_cast<double>(*value) : 0.0;
      verdict[i] = value ? kAccepted : kRejected;
    }
    return;
  }
  const float* values = g.values.data();
  const auto east = hn::Set(di, 1);
  const auto north = hn::Set(di, g.nLon);
  for (std::size_t i = 0; i < n; i += lanes) {
    V lon = hn::Load(d, longitude + i), lat = hn::Load(d, latitude + i);
    // The unit rule: inside the radian window the point is in radians.
    const M radians =
        hn::And(hn::And(lon > k(-kPi), lon < k(kPi)), hn::And(lat > k(-kHalfPi), lat < k(kHalfPi)));
    lon = hn::IfThenElse(radians, lon * k(kRadToDeg), lon);
    lat = hn::IfThenElse(radians, lat * k(kRadToDeg), lat);

    // Cells 0 .. n-2; the index is the quotient truncated toward zero. Lanes
    // outside every cell look up cell 0 and are refused below.
    const V column = (lon - k(g.lon0)) / k(g.dLon);
    const V row = (lat - k(g.lat0)) / k(g.dLat);
    const M inside = hn::And(hn::And(column > k(-1), column < k(g.nLon - 1)),
                             hn::And(row > k(-1), row < k(g.nLat - 1)));
    const V ci = hn::IfThenElseZero(inside, hn::Trunc(column));
    const V rj = hn::IfThenElseZero(inside, hn::Trunc(row));
    const auto sw = hn::DemoteTo(di, rj * k(g.nLon) + ci);
    const auto nw = sw + north;
    const V zSW = hn::PromoteTo(d, hn::GatherIndex(df, values, sw));
    const V zSE = hn::PromoteTo(d, hn::GatherIndex(df, values, sw + east));
    const V zNW = hn::PromoteTo(d, hn::GatherIndex(df, values, nw));
    const V zNE = hn::PromoteTo(d, hn::GatherIndex(df, values, nw + east));
    const M found = hn::And(hn::And(inside, hn::And(hasValue(zSW), hasValue(zSE))),
                            hn::And(hasValue(zNW), hasValue(zNE)));

    const V fx = (lon - (ci * k(g.dLon) + k(g.lon0))) / k(g.dLon);
    const V fy = (lat - (rj * k(g.dLat) + k(g.lat0))) / k(g.dLat);
    const V gx = k(1) - fx, gy = k(1) - fy;
    const V sum = gx * gy * zSW + fx * gy * zSE + gx * fy * zNW + fx * fy * zNE;
    const V rounded = hn::PromoteTo(d, hn::DemoteTo(df, sum));  // the scalar's float
    hn::Store(hn::IfThenElseZero(found, rounded), d, correction + i);
    HWY_ALIGN double refused[hn::MaxLanes(d)];
    hn::Store(hn::IfThenZeroElse(found, k(1)), d, refused);
    for (std::size_t lane = 0; lane < lanes; ++lane)
      verdict[i + lane] = refused[lane] != 0 ? kRejected : kAccepted;
  }
}

}  // namespace qageocvt::batch::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace qageocvt::batch {

HWY_EXPORT(GridCorrection);

void gridCorrection(const GridView& grid, std::size_t n, const double* longitude,
                    const double* latitude, double* correction, std::uint8_t* verdict) {
  HWY_DYNAMIC_DISPATCH(GridCorrection)(grid, n, longitude, latitude, correction, verdict);
}

}  // namespace qageocvt::batch
#endif
