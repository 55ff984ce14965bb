// The geodetic longitude, latitude and height of a point given by geocentric
// coordinates (x, y, Z) off the polar axis: the inverse that both the
// ellipsoid block and the tangent plane end in. Compiled once per vector
// target: the arctangents are the library's own (simd/Arctangent-inl.h, within
// 0.51 ulp), on a pair of vector lanes where the CPU has fused multiply-add and
// one lane at a time elsewhere, to the same bits on every target.
#pragma once

#include "geocvt/GeodeticLatitude.h"

namespace qageocvt {

enum class LongitudeRule {
  fullCircle,  // atan2(y, x)
  halfCircle,  // atan(y / x), for frames that hold points within 90° of x
};

struct GeodeticPoint {
  double longitude, latitude, height;
};

GeodeticPoint geodeticFromGeocentric(const geodetic_latitude::Shape& shape, double x, double y,
                                     double Z, LongitudeRule rule);

}  // namespace qageocvt
