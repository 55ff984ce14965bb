// The auxiliary functions of the ellipsoidal Lambert conformal conic for an
// ellipsoid of eccentricity e (Snyder 1987, "Map projections: a working manual",
// USGS PP 1395) for the set-up: m(φ), t(φ) and e of f, and the thresholds of
// the conversions (LambertConic-inl.h). Radians.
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

// The eccentricity e = sqrt(2f - f²) of the flattening f.
inline double eccentricity(double f) {
  return std::sqrt(2 * f - f * f);
}

// Within this of a pole (as PROJ's lcc) the point is the pole: the cone's apex,
// or at infinity on the other side.
inline constexpr double kAtPole = 1e-10;
// The inverse rounds results that are close to a round value: a latitude or
// longitude within 2e-7 rad (0.04″, 1.3 m on the ground) of 0 is 0, so points on
// the equator or the Greenwich meridian come back without a rounding residue; a
// longitude beyond ±180° by less than 3.5e-6 rad (0.72″) is ±180° on its own side
// rather than wrapped round to the other.
inline constexpr double kSnapToZero = 2e-7;
inline constexpr double kSnapToAntimeridian = 3.5e-6;

}  // namespace qageocvt::lambert
