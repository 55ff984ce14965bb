// A control point of the seven-parameter calculation: a position in the source
// and one in the destination coordinate system, each (x, y, z) as that system's
// Cvt_Prj2LBH takes them (degrees and metres for the geodetic kind, easting,
// northing and height for a projection, X, Y, Z for the geocentric kind).
//
// A value that was not given reads as 0. Only a point with all six values takes
// part in the solution; a residual is computed for every point with a source x.
#pragma once

#include <array>
#include <string>

#include <qageocvt/QaPar7Cvt.h>

namespace qageocvt {

enum Par7Value { kSrcX, kSrcY, kSrcZ, kDesX, kDesY, kDesZ, kPar7ValueCount };

struct Par7ControlPoint {
  std::string id;
  tagDPT3D source{};
  tagDPT3D destination{};
  std::array<bool, kPar7ValueCount> given{true, true, true, true, true, true};

  bool complete() const {
    for (const bool g : given)
      if (!g) return false;
    return true;
  }
};

}  // namespace qageocvt
