// The auxiliary functions of the ellipsoidal Lambert conformal conic for an
// ellipsoid of eccentricity e (Snyder 1987, "Map projections: a working manual",
// USGS PP 1395): m(φ) and t(φ), and ln tan(π/4 - φ/2) for the forward projection.
// Radians.
#pragma once

#include <cmath>

#include "geocvt/GeoConstants.h"

namespace qageocvt::lambert {

inline double m(double lat, double e) {  // Snyder 14-15
  const double es = e * std::sin(lat);
  return std::cos(lat) / std::sqrt(1 - es * es);
}

inline double t(double lat, double e) {  // Snyder 15-9
  const double es = e * std::sin(lat);
  return std::tan(kPi / 4 - lat / 2) / std::pow((1 - es) / (1 + es), e / 2);
}

// ln tan(π/4 - φ/2) from s = sin φ and c = cos φ: ln(c / (1 + s)) north of the
// equator and its mirror image -ln(c / (1 - s)) south of it, since 1 + s cancels
// towards the South Pole (at 1e-6° from it, c / (1 + s) has no correct digit).
inline double logTanHalfColatitude(double s, double c) {
  return s >= 0 ? std::log(c / (1 + s)) : -std::log(c / (1 - s));
}

}  // namespace qageocvt::lambert
