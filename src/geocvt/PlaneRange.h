// The accepted rectangle of projected coordinates around a false origin, shared
// by the inverse projections: easting within FE ± ΔE and northing within FN ± ΔN.
#pragma once

namespace qageocvt {

struct PlaneRange {
  double falseEasting;
  double falseNorthing;
  double eastingHalfWidth;
  double northingHalfWidth;

  // eastingBit and/or northingBit for the coordinates outside the rectangle.
  int status(double easting, double northing, int eastingBit, int northingBit) const {
    int bits = 0;
    if (easting < falseEasting - eastingHalfWidth || easting > falseEasting + eastingHalfWidth)
      bits |= eastingBit;
    if (northing < falseNorthing - northingHalfWidth ||
        northing > falseNorthing + northingHalfWidth)
      bits |= northingBit;
    return bits;
  }
};

}  // namespace qageocvt
