#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "geocvt/GeodeticFromGeocentric.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep

#include <hwy/highway.h>
#include <cmath>

#include "geocvt/GeodeticFromGeocentric.h"
#include "geocvt/GeodeticLatitude-inl.h"
#include "simd/ScalarKit.h"
#include "simd/Arctangent-inl.h"
#include "simd/VectorKit-inl.h"

HWY_BEFORE_NAMESPACE();
namespace qageocvt::geodetic_inverse::HWY_NAMESPACE {

GeodeticPoint GeodeticFromGeocentric(const geodetic_latitude::Shape& shape, double x, double y,
                                     double Z, LongitudeRule rule) {
  namespace formulas = qageocvt::HWY_NAMESPACE;
  const double p2 = x * x + y * y;
  const auto normal = formulas::geodetic_latitude::normal<ScalarKit>(shape, std::sqrt(p2), p2, Z);
  const double height = formulas::geodetic_latitude::height<ScalarKit>(shape, p2, Z, normal);
  const bool halfCircle = rule == LongitudeRule::halfCircle;
#if HWY_NATIVE_FMA
  // The two arctangents share a pair of lanes: lane 0 the longitude, lane 1 the
  // latitude, atan(z / q). The same bits as the one-lane instance below.
  namespace hn = hwy::HWY_NAMESPACE;
  using Pair = simd::HWY_NAMESPACE::VectorKitOf<hn::FixedTag<double, 2>>;
  const hn::FixedTag<double, 2> d;
  const auto ys = hn::InterleaveLower(d, hn::Set(d, y), hn::Set(d, normal.z));
  const auto xs = hn::InterleaveLower(d, hn::Set(d, x), hn::Set(d, normal.q));
  const auto ofRatio = halfCircle ? hn::FirstN(d, 2) : hn::Not(hn::FirstN(d, 1));
  const auto angles = formulas::arctangent::arctangents<Pair>(ys, xs, ofRatio);
  return {hn::GetLane(angles), hn::ExtractLane(angles, 1), height};
#else
  // Without fused multiply-add in the vectors the one-lane instance runs, its
  // fused operations in software: slower, but the same angles as on every other
  // target.
  const auto angle = [](double ys, double xs, bool ofRatio) {
    return formulas::arctangent::arctangents<ScalarKit>(ys, xs, ofRatio);
  };
  return {angle(y, x, halfCircle), angle(normal.z, normal.q, true), height};
#endif
}

}  // namespace qageocvt::geodetic_inverse::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace qageocvt {
namespace geodetic_inverse {
HWY_EXPORT(GeodeticFromGeocentric);
}

GeodeticPoint geodeticFromGeocentric(const geodetic_latitude::Shape& shape, double x, double y,
                                     double Z, LongitudeRule rule) {
  return HWY_DYNAMIC_DISPATCH(geodetic_inverse::GeodeticFromGeocentric)(shape, x, y, Z, rule);
}

}  // namespace qageocvt
#endif
