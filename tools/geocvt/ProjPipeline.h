// The PROJ pipeline string that performs geocvt convert's chain: the source's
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
// Where the pipeline and the library still part (PROJ's tmerc against the
// library's series far from the central meridian, grid nodes without value) is
// said in the README.
#pragma once

#include <qageocvt/QaGeoCvt.h>
#include <qageocvt/QaPar7Cvt.h>

#include <optional>
#include <string>

#include "geocvt/ParallelPacking.h"

namespace geocvt {

// A coordinate system as geocvt loaded it.
struct ProjSystem {
  std::string name;  // for messages: the file it came from
  CQaGeoCvt cvt;
  // For the Lambert kind: the standard parallels in degrees as the converter
  // took them (its Get_Cvt_Par packs them again and may cut the first by 0.001).
  qageocvt::StandardParallels lambertParallels;
};

// How the seven parameters are applied (geocvt convert's three ways).
enum class Par7Direction {
  exactReverse,       // Cvt_WCXYZ2LCXYZExact: +inv of the affine of the forward formula
  firstOrderReverse,  // Cvt_WCXYZ2LCXYZ: the helmert of the negated parameters, exactly
  forward,            // Cvt_LCXYZ2WCXYZ: the helmert of the parameters, exactly
};

struct ProjDatumStep {
  CQaPar7Cvt par7;
  Par7Direction direction = Par7Direction::exactReverse;
};

// The height step at the destination's longitude and latitude, on a GTX file.
struct ProjHeightStep {
  std::string gtxPath;  // as +grids names it
  bool toLocal = true;  // h - N (Cvt_Geo2Alt); else h + N (Cvt_Alt2Geo)
};

// "+proj=pipeline +step ..." (or "+proj=noop" for a chain without any step),
// or nothing with *error naming the system or value that PROJ cannot be given.
std::optional<std::string> buildProjPipeline(const ProjSystem& source,
                                             const ProjSystem& destination,
                                             const std::optional<ProjDatumStep>& datum,
                                             const std::optional<ProjHeightStep>& height,
                                             std::string* error);

}  // namespace geocvt
