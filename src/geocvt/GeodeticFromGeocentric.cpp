#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "geocvt/GeodeticFromGeocentric.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep

#include <hwy/highway.h>
#include <cmath>

#include "geocvt/GeodeticFromGeocentric.h"
#include "geocvt/VectorArctangent-inl.h"

HWY_BEFORE_NAMESPACE();
namespace qageocvt::geodetic_inverse::HWY_NAMESPACE {

GeodeticPoint GeodeticFromGeocentric(const geodetic_latitude::Shape& shape, double x, double y,
                                     double Z, LongitudeRule rule) {
  const double p2 = x * x + y * y;
  const geodetic_latitude::Normal normal = geodetic_latitude::normal(shape, std::sqrt(p2), p2, Z);
  const double height = geodetic_latitude::height(shape, p2, Z, normal);
#if HWY_NATIVE_FMA
  namespace hn = hwy::HWY_NAMESPACE;
  using namespace arctangent::HWY_NAMESPACE;
  // Lane 0 the longitude, lane 1 the latitude, atan(z / q).
  const hn::FixedTag<double, 2> d;
  const auto ys = hn::InterleaveLower(d, hn::Set(d, y), hn::Set(d, normal.z));
  const auto xs = hn::InterleaveLower(d, hn::Set(d, x), hn::Set(d, normal.q));
  const auto ofRatio =
      rule == LongitudeRule::halfCircle ? hn::FirstN(d, 2) : hn::Not(hn::FirstN(d, 1));
  const auto angles = Arctangents(d, ys, xs, ofRatio);
  return {hn::GetLane(angles), hn::ExtractLane(angles, 1), height};
#else
  const double longitude = rule == LongitudeRule::fullCircle ? std::atan2(y, x) : std::atan(y / x);
  return {longitude, std::atan(normal.z / normal.q), height};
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
