// The PROJ pipeline string that performs a conversion's chain: the source's
// coordinates to geocentric X, Y, Z on its ellipsoid, the seven-parameter step,
// back to the destination's geodetic coordinates, the height step, and the
// destination's projection.
//
// Axis order is the library's in both: x, y, z are easting, northing, height for
// the projected kinds, longitude, latitude (degrees), height for the geodetic
// kind and X, Y, Z for the geocentric kind, which is PROJ's order for tmerc,
// lcc, unitconvert and cart; no axisswap is needed.
//
// The seven parameters become PROJ's helmert (coordinate frame, arc-seconds,
// ppm) where it reproduces the library exactly, and the inverse of an affine
// step for the exact reverse, which no helmert reproduces (see affine()).
// Seven parameters about a centre (Par7Centre.h) become PROJ's molobadekas,
// about the same centre, where helmert would serve.
// Four plane parameters become PROJ's two-dimensional helmert (+theta), alone.
// A height-anomaly surface has no PROJ operation and is refused.
// Where the pipeline and the library still part (PROJ's tmerc against the
// library's series far from the central meridian, grid nodes without value) is
// said in the README.
#pragma once

#include <optional>
#include <string>

#include "conversion/Conversion.h"

namespace qageocvt {

// "+proj=pipeline +step ..." (or "+proj=noop" for a chain without any step),
// or nothing with *error naming the system or value that PROJ cannot be given.
// The height step's vgridshift reads gtxPath (a GTX export of the grid).
std::optional<std::string> projPipeline(const Conversion& conversion, const std::string& gtxPath,
                                        std::string* error);

}  // namespace qageocvt
