// The geodetic longitude, latitude and height of a point given by geocentric
// coordinates (x, y, Z) off the polar axis: the inverse that both the
// ellipsoid block and the tangent plane end in. Compiled once per vector
// target: where the CPU has fused multiply-add the two arctangents share a pair
// of vector lanes (VectorArctangent-inl.h, within 0.51 ulp); elsewhere they
// are the C library's (within 0.52 ulp).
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
