// The ellipsoid block of the geodetic engine: geodetic (L, B, H) <-> geocentric
// (X, Y, Z) on an ellipsoid of semi-axes a and b. Radians and metres.
//
// Forward: closed form with N, the prime-vertical radius (Torge & Müller,
// Geodesy, eq. 6.27). Inverse: the latitude is the fixed point of
// tan B = (Z + e² N sin B) / p, found to the last bit by Bowring's estimate and
// Newton steps (GeodeticLatitude.h), the height the distance along the normal;
// non-finite input gives non-finite output. On the polar axis (p = 0) the
// latitude is ±π/2 by the sign of Z (+π/2 at the centre, where H is then -b) and
// the longitude 0.
#pragma once

#include "geocvt/GeodeticLatitude.h"

namespace qageocvt {

class GeocentricEllipsoid {
 public:
  GeocentricEllipsoid();
  // Stores a and b; f = (a - b) / a and e² = f (2 - f).
  void SetEllipsoid(double a, double b);

  double a() const { return m_shape.a; }
  double b() const { return m_shape.b; }
  double e2() const { return m_shape.e2; }

  void LBH2CXYZ(double L, double B, double H, double* X, double* Y, double* Z) const;
  void CXYZ2LBH(double X, double Y, double Z, double* L, double* B, double* H) const;

 private:
  geodetic_latitude::Shape m_shape{0, 0, 0};
};

}  // namespace qageocvt
