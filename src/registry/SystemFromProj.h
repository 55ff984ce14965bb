// A PROJ coordinate reference system as this library's parameter set, exactly
// or not at all:
//   geographic 2D or 3D           -> kind 0 (longitude, latitude in degrees, always
//                                    east then north whatever order the CRS declares)
//   geocentric                    -> kind 5
//   transverse Mercator, k = 1    -> kind 2 (Gauss-Kruger), latitude of origin 0
//   a UTM zone (k 0.9996, E 500 km, N 0 or 10 000 km, meridian 6 zone - 183)
//                                 -> kind 3
//   other transverse Mercator     -> kind 1
//   Lambert conic conformal 2SP   -> kind 4, parallels to the library's 0.001°
//   Lambert 1SP with k = 1        -> kind 4 with both parallels at the origin
// Projected coordinates are always easting, northing, in metres. The ellipsoid
// becomes the table's code when its axes are the table's (0.1 mm), else code 4
// with its own axes. Everything else (other projections, feet, grads, a prime
// meridian other than Greenwich, compound, vertical, bound or engineering
// systems) is refused with the reason.
#pragma once

#include <optional>
#include <string>

#include "geocvt/CoordinateSystemParameters.h"
#include "geocvt/ParallelPacking.h"
#include "registry/ProjContext.h"

namespace qageocvt {

struct MappedSystem {
  CoordinateSystemParameters parameters;
  StandardParallels lambertParallels{};  // degrees, the Lambert kind only
  std::string name;                      // the CRS's own name
  std::string datum;  // its datum's name; empty when it names none (a PROJ string's +ellps)
};

// The table's ellipsoid code whose axes these are (within 0.1 mm), else
// kEllipsoidUserDefined.
int tableEllipsoid(double a, double b);

// The UTM zone (1 to 60) a transverse Mercator with these values is: scale
// 0.9996, latitude of origin 0, false easting 500 km, false northing 0 or
// 10 000 km, central meridian 6 zone - 183 degrees; else 0.
int utmZoneOf(double scale, double originLatitude, double centralMeridian, double falseEasting,
              double falseNorthing);

// label names the system in a refusal ("EPSG:3857 is a Mercator projection,
// which this library does not convert").
std::optional<MappedSystem> systemFromCrs(ProjContext& ctx, const PJ* crs, const std::string& label,
                                          std::string* error);

}  // namespace qageocvt
