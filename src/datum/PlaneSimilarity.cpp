/*
 * Applies the plane similarity and its inverse from the stored parameters alone, so reverse undoes
 * forward up to rounding.
 */
#include "datum/PlaneSimilarity.h"

#include <cmath>

namespace qageocvt {

void PlaneSimilarity::forward(double x, double y, double* xOut, double* yOut) const {
  const double a = (1 + scale) * std::cos(rotation), b = (1 + scale) * std::sin(rotation);
  *xOut = dx + a * x - b * y;
  *yOut = dy + b * x + a * y;
}

void PlaneSimilarity::reverse(double x, double y, double* xOut, double* yOut) const {
  // Needs a scale other than -1, where k is 0 and no inverse exists.
  const double k = 1 + scale;
  const double c = std::cos(rotation) / k, s = std::sin(rotation) / k;
  const double u = x - dx, v = y - dy;
  *xOut = c * u + s * v;  // the transposed rotation, divided by the scale
  *yOut = -s * u + c * v;
}

}  // namespace qageocvt
