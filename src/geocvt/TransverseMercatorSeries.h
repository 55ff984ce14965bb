// The terms and thresholds of the transverse Mercator series
// (TransverseMercatorSeries-inl.h), the classical series of Thomas 1952
// ("Conformal projections in geodesy and cartography", US C&GS Special
// Publication 251; Snyder 1987, eqs. 8-9 to 8-10 and 8-17 to 8-18, extended to
// the eighth power): meridian arc as a series in sin 2kφ, northing to Δλ⁸ and
// easting to Δλ⁷, the inverse from a footpoint latitude (Newton steps on the
// arc) to d⁸ and d⁷. Radians and metres.
#pragma once

#include "geocvt/GeoConstants.h"

namespace qageocvt {

// The constants of a transverse Mercator set-up.
struct TransverseMercatorTerms {
  double a, e2, ep2, lon0, falseEasting, falseNorthing, scale;
  double arcA, arcB, arcC, arcD, arcE, arcAtOrigin;
  double footpoint2, footpoint4, footpoint6, footpoint8;
  double inverseMeridionalRadius;            // 1 / R(0) = 1 / (a (1 - e²))
  double muPerNorthing, muAtOrigin;          // rectifying latitude μ = M / A' of a northing
  double inverseScaledA, inverseOneMinusE2;  // 1 / (a k₀), 1 / (1 - e²)
  double eastingRange, northingRange;
};

namespace transverse_mercator {

// 9° in radians: beyond this the series loses its accuracy.
inline constexpr double kSeriesLimit = 0.15707963267948966;
// sin δ and cos δ of the footpoint start's correction |δ| < kSmallCorrection
// (|δ| < 1.5 n, 2.6e-3 for the earth's ellipsoids) by their Taylor series: the
// first terms left out, δ⁷/5040 and δ⁶/720, are below 1e-18. A flatter
// ellipsoid's start takes sin and cos of its own.
inline constexpr double kSmallCorrection = 3e-3;
// An easting offset below 0.1 mm (the written precision) inverts to λ₀ exactly.
// The forward series has no singularity on the central meridian, so a longitude
// however close to it keeps its own easting (a snap of Δλ below 2e-10 rad to 0
// would move such points by up to 1.3 mm).
inline constexpr double kOnCentralMeridianEasting = 1e-4;
// Once a Newton step on the footpoint is below this, the next would be below the
// double's resolution.
inline constexpr double kFootpointSettled = 1e-8;
// The start is within 1e-12 rad, so one step settles; the bound is for
// non-finite input.
inline constexpr int kMaxFootpointSteps = 5;

}  // namespace transverse_mercator
}  // namespace qageocvt
