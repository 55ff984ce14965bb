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
#include "height/GridInterpolation-inl.h"
#include "simd/VectorKit-inl.h"
#include "transform/BatchKernels.h"
#include "transform/GridKernel.h"

HWY_BEFORE_NAMESPACE();
namespace qageocvt::batch::HWY_NAMESPACE {
namespace {

namespace hn = hwy::HWY_NAMESPACE;
namespace grid = qageocvt::HWY_NAMESPACE::grid;
using Kit = simd::HWY_NAMESPACE::VectorKit;
using D = simd::HWY_NAMESPACE::D;
using V = Kit::Real;
using M = Kit::Mask;

V k(double value) {
  return Kit::k(value);
}

// Grids whose node indices all fit the gather's 32-bit indices (every grid the
// library reads or builds does).
bool gatherable(const GridView& g) {
  return g.values.size() <= static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max());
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
    const M radians = grid::inRadianWindow<Kit>(lon, lat);
    lon = hn::IfThenElse(radians, lon * k(kRadToDeg), lon);
    lat = hn::IfThenElse(radians, lat * k(kRadToDeg), lat);

    // Lanes outside every cell look up cell 0 and are refused below.
    const auto cell = grid::position<Kit>(g, lon, lat);
    const M inside = cell.inside;
    const V ci = hn::IfThenElseZero(inside, hn::Trunc(cell.column));
    const V rj = hn::IfThenElseZero(inside, hn::Trunc(cell.row));
    const auto sw = hn::DemoteTo(di, rj * k(g.nLon) + ci);
    const auto nw = sw + north;
    const V zSW = hn::PromoteTo(d, hn::GatherIndex(df, values, sw));
    const V zSE = hn::PromoteTo(d, hn::GatherIndex(df, values, sw + east));
    const V zNW = hn::PromoteTo(d, hn::GatherIndex(df, values, nw));
    const V zNE = hn::PromoteTo(d, hn::GatherIndex(df, values, nw + east));
    const M found = hn::And(
        hn::And(inside, hn::And(grid::nodeHasValue<Kit>(zSW), grid::nodeHasValue<Kit>(zSE))),
        hn::And(grid::nodeHasValue<Kit>(zNW), grid::nodeHasValue<Kit>(zNE)));

    const V sum = grid::bilinear<Kit>(g, ci, rj, lon, lat, zSW, zSE, zNW, zNE);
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
