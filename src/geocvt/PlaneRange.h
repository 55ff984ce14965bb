// The accepted rectangle of projected coordinates around a false origin, shared
// by the inverse projections: easting within FE ± ΔE and northing within FN ± ΔN
// (the test itself is PlaneRange-inl.h).
#pragma once

namespace qageocvt {

struct PlaneRange {
  double falseEasting;
  double falseNorthing;
  double eastingHalfWidth;
  double northingHalfWidth;
};

}  // namespace qageocvt
